// Every QML file of the window is compiled when the program is built: compiling one at start-up
// would cost the first frame time and memory. The engine says on its disk-cache channel when it
// found no compiled form of a file and has to compile the source.
#include <QDirIterator>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList compiledAtRunTime;

void recordCompilations(QtMsgType, const QMessageLogContext &context, const QString &message) {
    if (QByteArray(context.category) == "qt.qml.diskcache" && message.startsWith("Error loading"))
        compiledAtRunTime.append(message);
}

// Prepares the components of the given files as the window's engine does and answers the ones
// the engine had to compile from source.
QStringList compiledWhileLoading(const QList<QUrl> &files) {
    compiledAtRunTime.clear();
    qunsetenv("QML_DISABLE_DISK_CACHE");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.diskcache.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordCompilations);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        for (const QUrl &file : files) {
            QQmlComponent component(&engine, file, QQmlComponent::PreferSynchronous);
            // A file that failed to load was not compiled either: that must not pass for compiled.
            EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        }
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    return compiledAtRunTime;
}

QList<QUrl> windowQmlFiles() {
    QList<QUrl> files;
    QDirIterator entries(QStringLiteral(":/Tavuna"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.append(QUrl(QStringLiteral("qrc") + entries.next()));
    return files;
}

} // namespace

TEST(QmlAheadOfTime, noFileOfTheWindowIsCompiledAtRunTime) {
    const QList<QUrl> files = windowQmlFiles();
    ASSERT_GT(files.size(), 30);
    EXPECT_EQ(compiledWhileLoading(files), QStringList());
}

// The check itself: a file that was not compiled with the program is reported.
TEST(QmlAheadOfTime, aFileBroughtAtRunTimeIsReported) {
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("Loose.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQml\nQtObject { property int answer: 42 }\n");
    file.close();
    const QStringList compiled = compiledWhileLoading({QUrl::fromLocalFile(file.fileName())});
    ASSERT_EQ(compiled.size(), 1);
    EXPECT_TRUE(compiled.first().contains(QStringLiteral("Loose.qml")));
}
