#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <memory>

// An engine that knows the application's QML module, for building single views in tests:
//
//     QmlTestEngine qml;
//     auto row = qml.create("import Tavuna\nListActionView { width: 300 }");
class QmlTestEngine {
public:
    QmlTestEngine();

    QQmlEngine &engine() { return _engine; }
    // Builds an object from QML source; fails the test (and returns null) when it does not load.
    std::unique_ptr<QObject> create(const QByteArray &source);

private:
    QQmlEngine _engine;
};
