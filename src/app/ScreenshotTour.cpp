#include "ScreenshotTour.h"

#include "ChatController.h"
#include "Logging/LogCategories.h"
#include "LoginController.h"
#include "QmlWarnings.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Files/FileManager.h"
#include "Settings/SettingsManager.h"

#include <QCoroTimer>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <chrono>

using namespace std::chrono_literals;

namespace {
// The position in this list is the tab number passed to showTab, and the text starts the file
// name, so the order has to match the order of the tabs in the window.
const QStringList tabNames{QStringLiteral("chats"), QStringLiteral("events"), QStringLiteral("messages"),
                           QStringLiteral("settings")};
// The order matters: the first entry is the light theme and the last the dark one, and the tour
// refers to them by these positions.
const QStringList themes{QStringLiteral("tavunaLight"), QStringLiteral("tavunaDark")};

// Whatever is not the last theme counts as light, so a third entry in the list would write over
// the light pictures.
QString suffixOf(const QString &theme) {
    return theme == themes.last() ? QStringLiteral("dark") : QStringLiteral("light");
}

// Listeners read the theme back from the settings when they are notified, so the notification has
// to follow the update. Sent earlier, it would make them read the old colours again.
void selectTheme(const QString &theme) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), theme);
    settings.updateTheme();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
}

bool save(QQuickWindow *window, const QDir &directory, const QString &name) {
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    const bool saved = window->grabWindow().save(path);
    if (saved)
        qCDebug(lcUi).noquote() << "screenshot:" << path;
    else
        qCWarning(lcUi).noquote() << "screenshot failed:" << path;
    return saved;
}

// Pictures of the rows are downloaded after the rows appear; give them time to arrive.
QCoro::Task<> waitForPictures() {
    // Gives up after 100 rounds of 100 ms, about 10 seconds, and lets the picture be taken with
    // what has arrived. The count is checked before each sleep, so this returns at once when no
    // download is running; callers therefore sleep first, to let downloads begin.
    for (int round = 0; round < 100 && FileManager::defaultManager().runningDownloadCount() > 0; ++round)
        co_await QCoro::sleepFor(100ms);
}
// How much of a conversation's look a chat shows: pictures, quotes, files, reactions, own and others'
// messages and more than one day.
int showcaseScore(qint64 chatId) {
    // Reads only the local store, so the messages have to be fetched before. Each trait counts
    // once however often it occurs, which gives 0 to 7: a chat with images, own and others'
    // messages, all on two days, scores 4.
    MessageManager &store = MessageManager::defaultManager();
    const qint64 ownId = UserManager::defaultManager().ownUserId();
    bool images = false, quote = false, files = false, reactions = false, own = false, others = false;
    QSet<QDate> days;
    for (const MessagePtr &message : store.getAllMessagesOrdered(chatId)) {
        images = images || !message->imageAttachments().isEmpty();
        files = files || !message->nonImageAttachments().isEmpty();
        quote = quote || message->quotedMessage() != nullptr;
        reactions = reactions || !store.getReactions(message->id()).isEmpty();
        (message->senderID() == ownId ? own : others) = true;
        // A message without a sent date still counts for the other traits, but adds no day.
        if (message->sentDate()) {
            days.insert(message->sentDate()->date());
        }
    }
    return int(images) + int(quote) + int(files) + int(reactions) + int(own) + int(others) +
           int(days.size() > 1);
}

// Pages and rows are not always object children of the window, so the search follows the visual tree.
QQuickItem *findVisual(QQuickItem *item, const QString &objectName) {
    // Depth first, the item itself included, and the first match wins. The starting item must not
    // be null; the result is null when no item has the name.
    if (item->objectName() == objectName) {
        return item;
    }
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisual(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

// Calls a function of the navigation singleton with one argument, as a screen would.
bool navigate(QQmlEngine *engine, const QByteArray &function, const QVariant &argument) {
    QQmlComponent caller(engine);
    caller.setData("import QtQuick\nimport Tavuna\nQtObject { function go(argument) { Navigation." +
                       function + "(argument) } }",
                   QUrl());
    std::unique_ptr<QObject> object(caller.create());
    if (!object) {
        qCWarning(lcUi).noquote() << "screenshot: navigation failed:" << caller.errorString();
        return false;
    }
    return QMetaObject::invokeMethod(object.get(), "go", Q_ARG(QVariant, argument));
}

// The chat's newest picture on the gallery page, opened the way a tap on its thumbnail opens it.
bool openGallery(QQmlEngine *engine, qint64 chatId) {
    for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId)) {
        if (message->imageAttachments().isEmpty())
            continue;
        const FileAttachment image = message->imageAttachments().first();
        // Absent values become empty strings, so the page gets all four keys in every case.
        const QVariantMap picture{{QStringLiteral("thumbnailUrl"), image.thumbnailURL().value_or(QString())},
                                  {QStringLiteral("imageUrl"), image.imageURL().value_or(QString())},
                                  {QStringLiteral("filename"), image.filename().value_or(QString())},
                                  {QStringLiteral("fileHash"), image.fileHash().value_or(QString())}};
        return navigate(engine, "openGallery", picture);
    }
    // Without an image in the conversation there is nothing to open, and the tour counts that as a
    // failure.
    return false;
}

// The new-chat page with the people found for a letter, and the settings of a group.
QCoro::Task<bool> saveGroupScreens(QQmlEngine *engine, QQuickWindow *window, QDir target, qint64 groupId,
                                   QString suffix) {
    // The empty argument reaches QML as undefined. The directory and suffix are taken by value
    // because the coroutine still uses them after it has been suspended.
    navigate(engine, "openCreateChat", {});
    co_await QCoro::sleepFor(400ms);
    if (QQuickItem *field = findVisual(window->contentItem(), QStringLiteral("userSearchField"))) {
        field->setProperty("text", QStringLiteral("e"));
    }
    // The search has to answer and its rows have to appear before their downloads can be waited
    // for.
    co_await QCoro::sleepFor(800ms);
    co_await waitForPictures();
    co_await QCoro::sleepFor(200ms);
    bool saved = save(window, target, QStringLiteral("create-chat-") + suffix);
    navigate(engine, "back", {});

    navigate(engine, "openGroupSettings",
             QVariant::fromValue(ChatManager::defaultManager().getById(groupId)));
    co_await QCoro::sleepFor(600ms);
    co_await waitForPictures();
    co_await QCoro::sleepFor(200ms);
    // The save stands before the && so that it runs even when the previous picture failed.
    saved = save(window, target, QStringLiteral("group-settings-") + suffix) && saved;
    navigate(engine, "back", {});
    co_return saved;
}

// The group chat of the first page of chats that shows most of what a conversation can hold.
QCoro::Task<qint64> showcaseChat() {
    qint64 best = 0;
    // Starts below the lowest score, so a group that shows nothing still beats having none. With
    // no group among the first 20 chats the result is 0.
    int bestScore = -1;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities().mid(0, 20)) {
        if (!chat->isGroup()) {
            continue;
        }
        QCoro::Task<Response> fetching = MessageManager::defaultManager().fetchMessages(chat->id());
        co_await std::move(fetching);
        // Only a higher score replaces the choice, so among equals the earlier chat stays.
        if (const int score = showcaseScore(chat->id()); score > bestScore) {
            best = chat->id();
            bestScore = score;
        }
    }
    co_return best;
}
// The bubble of the conversation's newest message: the lowest one on screen.
QQuickItem *newestBubble(QQuickItem *item, QQuickItem *lowest = nullptr) {
    // Bubbles have different parents, so their top edges are compared in scene coordinates, where
    // a larger y is lower. The lowest one so far travels through the recursion.
    if (item->objectName() == QLatin1String("messageBubble") && item->isVisible() &&
        (!lowest || item->mapToScene({0, 0}).y() > lowest->mapToScene({0, 0}).y())) {
        lowest = item;
    }
    for (QQuickItem *child : item->childItems()) {
        lowest = newestBubble(child, lowest);
    }
    return lowest;
}

// Opens the message menu where a right click on the newest message opens it.
bool openMenuOnNewestMessage(QQuickWindow *window) {
    QQuickItem *bubble = newestBubble(window->contentItem());
    QQuickItem *row = bubble ? bubble->parentItem() : nullptr;
    if (!row) {
        qCWarning(lcUi) << "screenshot: no message to open the menu on";
        return false;
    }
    const QPointF at = bubble->mapToScene(QPointF(bubble->width() * 0.6, bubble->height() / 2));
    return QMetaObject::invokeMethod(row, "menuRequested", Q_ARG(QPointF, at));
}
} // namespace

QCoro::Task<bool> runScreenshotTour(QQmlApplicationEngine *engine, QString directory) {
    const auto roots = engine->rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    const QDir target(directory);
    if (!window || !QDir().mkpath(directory))
        co_return false;
    // The pictures may look right while a screen reports a fault: the tour fails on any of them.
    const QmlWarnings warnings;

    auto &settings = SettingsManager::defaultManager();
    const auto username = settings.getValue(SettingsManager::usernameKey);
    const auto password = settings.getValue(SettingsManager::passwordKey);
    // The login form shows while no password is known; nothing here is saved.
    settings.setValue(SettingsManager::passwordKey, std::nullopt);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::loginUpdated);

    bool saved = true;
    for (const QString &theme : themes) {
        selectTheme(theme);
        co_await QCoro::sleepFor(600ms);
        saved = save(window, target, QStringLiteral("login-") + suffixOf(theme)) && saved;
    }

    selectTheme(themes.first());
    const bool signedIn =
        co_await LoginController::signIn(username.value_or(QString()), password.value_or(QString()));
    if (!signedIn) {
        qCWarning(lcUi) << "screenshot: the sign-in failed";
        co_return false;
    }
    QCoro::Task<qint64> choosing = showcaseChat();
    const qint64 conversation = co_await std::move(choosing);
    for (const QString &theme : themes) {
        selectTheme(theme);
        const QString suffix = suffixOf(theme);
        for (int tab = 0; tab < tabNames.size(); ++tab) {
            NotifierManager::defaultManager().showTab(tab);
            co_await QCoro::sleepFor(400ms);
            co_await waitForPictures();
            co_await QCoro::sleepFor(200ms);
            saved = save(window, target, tabNames[tab] + QLatin1Char('-') + suffix) && saved;
        }
        // A conversation, opened the way a notification opens it.
        NotifierManager::defaultManager().showTab(0, int(conversation));
        co_await QCoro::sleepFor(800ms);
        co_await waitForPictures();
        co_await QCoro::sleepFor(300ms);
        saved = save(window, target, QStringLiteral("conversation-") + suffix) && saved;
        // The gallery is black in either theme.
        if (theme == themes.first()) {
            saved = openGallery(engine, conversation) && saved;
            co_await QCoro::sleepFor(600ms);
            co_await waitForPictures();
            co_await QCoro::sleepFor(400ms);
            saved = save(window, target, QStringLiteral("gallery-") + suffix) && saved;
        }
        navigate(engine, "back", {});
        co_await QCoro::sleepFor(400ms);
        QCoro::Task<bool> groupScreens = saveGroupScreens(engine, window, target, conversation, suffix);
        saved = co_await std::move(groupScreens) && saved;
    }
    // Last, since the menu stays open: the message menu over the conversation.
    NotifierManager::defaultManager().showTab(0, int(conversation));
    co_await QCoro::sleepFor(800ms);
    co_await waitForPictures();
    saved = openMenuOnNewestMessage(window) && saved;
    co_await QCoro::sleepFor(400ms);
    saved = save(window, target, QStringLiteral("message-menu-") + suffixOf(themes.last())) && saved;
    if (const QStringList seen = warnings.seen(); !seen.isEmpty()) {
        qCWarning(lcUi).noquote() << "screenshot:" << seen.size() << "QML warnings in the tour";
        co_return false;
    }
    co_return saved;
}
