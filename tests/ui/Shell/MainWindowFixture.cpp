/*
 * Loads the program's real QML window and lets tests use it like a user, with synthetic mouse and
 * key events. Tests call openWindow first, since the search, click and typing helpers work on the
 * window it stores. Items are found by object name in the visual tree, and waiting keeps the event
 * loop running, so fetches and rebuilds go on meanwhile.
 */
#include "MainWindowFixture.h"

#include "ClientConnection.h"

#include "EntityManagers/EntityManager.h"
#include "FileDialogRequests.h"
#include "Notifications/AppStateManager.h"
#include "Session/UpdateManager.h"

#include <QQuickStyle>
#include <QTest>

void MainWindowTest::TearDown() {
    UpdateManager::defaultManager().stopForegroundUpdates();
    // Requests end while the screens that wait for them still exist.
    disconnectClient();
    engine.reset();
    DemoServiceTest::TearDown();
}

void MainWindowTest::openWindow() {
    // As in the application: attaching files asks the window's own dialog.
    FileDialogRequests::installAsFileOpenDialog();
    // The style has to be chosen before any QML that uses the controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->load(QUrl(QStringLiteral("qrc:/Tavuna/Shell/Main.qml")));
    // load() reports QML errors only as warnings; a failed load shows in the missing root object.
    ASSERT_FALSE(engine->rootObjects().isEmpty());
    // The engine owns the window, so this pointer is good only as long as the engine lives.
    _window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
    ASSERT_TRUE(_window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_window));
}

// List rows made by a delegate have no object parent, so the search follows the visual tree.
QQuickItem *MainWindowTest::findWhere(QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted) {
    // Depth first, with the item tested before its children. Hidden items are found too, so
    // callers check isVisible() where that matters.
    if (wanted(item))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findWhere(child, wanted))
            return found;
    }
    return nullptr;
}

QQuickItem *MainWindowTest::find(const char *objectName) const {
    const QString wanted = QString::fromUtf8(objectName);
    return findWhere(_window->contentItem(), [&](QQuickItem *item) { return item->objectName() == wanted; });
}

bool MainWindowTest::waitFor(const std::function<bool()> &condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}

void MainWindowTest::click(QQuickItem *item) const {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
}

void MainWindowTest::type(QQuickItem *field, const QString &text, Qt::Key finalKey) const {
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // Only Latin-1 text can be typed this way, as other characters turn into 0.
    for (const QChar character : text)
        QTest::keyClick(_window, character.toLatin1());
    if (finalKey != Qt::Key_unknown)
        QTest::keyClick(_window, finalKey);
}

void MainWindowTest::activateWindow() {
    window()->requestActivate();
    // Activation is merely requested above, and the window system may grant it later.
    ASSERT_TRUE(waitFor([] { return !AppStateManager::defaultManager().isCurrentWindowInBackground(); }));
}

void MainWindowTest::signInThroughForm(std::size_t demoUser) {
    const auto &login = service->demoLogins().at(demoUser);
    type(find("userField"), QString::fromStdString(login.username), Qt::Key_Return);
    type(find("passwordField"), QString::fromStdString(login.password), Qt::Key_Return);
    // Tabs alone are not enough: the stores are filled once loading is over.
    ASSERT_TRUE(waitFor([this] { return find("mainTabs") && !EntityManager::defaultManager().isLoading(); }));
}

QString MainWindowTest::tabBadge(int tab) const {
    // The temporary byte array lives until the end of this statement, long enough for find() to
    // copy the name.
    auto *item = find(QStringLiteral("tab%1").arg(tab).toLatin1().constData());
    auto *badge = item ? item->findChild<QQuickItem *>(QStringLiteral("tabBadge")) : nullptr;
    if (!badge || !badge->isVisible())
        return {};
    auto *text = badge->findChild<QQuickItem *>(QStringLiteral("tabBadgeText"));
    return text ? text->property("text").toString() : QString();
}
