/*
 * Builds QML objects from inline source with an engine that finds the application's module.
 */
#include "QmlTestEngine.h"

#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

// Links in the static plugin, without which the import would fail.
Q_IMPORT_QML_PLUGIN(TavunaPlugin)

QmlTestEngine::QmlTestEngine() {
    // The module's files live below qrc:/Tavuna.
    _engine.addImportPath(QStringLiteral("qrc:/"));
}

std::unique_ptr<QObject> QmlTestEngine::create(const QByteArray &source) {
    QQmlComponent component(&_engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/test/Inline.qml")));
    std::unique_ptr<QObject> object(component.create());
    // The component's error text says why loading failed.
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}
