#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "Entities/Message.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Files/FileManager.h"
#include "MessageListModel.h"
#include "Notifications/AppStateManager.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The real window signed in as the first demo user, against the demo service.
class ConversationWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        activateWindow();
    }

    ServicePeer peer(std::size_t demoUser = 1) const {
        const auto &login = service->demoLogins().at(demoUser);
        return ServicePeer(*service, login.username, login.password);
    }

    ChatController *openChat(qint64 chatId) {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        EXPECT_TRUE(waitFor([this] { return find("chatView"); }));
        // Clicks land where the page will stay once it has slid in.
        EXPECT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        return controller();
    }
    ChatController *controller() const {
        QQuickItem *page = find("chatView");
        return page ? page->property("controller").value<ChatController *>() : nullptr;
    }
    // The texts of the message rows the list holds, newest first.
    QStringList rowTexts() const {
        QStringList texts;
        const MessageListModel *messages = controller()->messages();
        for (int row = 0; row < messages->rowCount(); ++row) {
            const QModelIndex index = messages->index(row);
            if (!messages->data(index, MessageListModel::IsSeparatorRole).toBool()) {
                texts.append(messages->data(index, MessageListModel::TextRole).toString());
            }
        }
        return texts;
    }
    // Types into the composer and sends with Control+Enter.
    void typeAndSend(const QString &text) {
        type(find("composerInput"), text);
        QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    }
    // A demo user who has no direct chat with the signed-in user yet.
    UserPtr stranger() const {
        for (std::size_t i = 1; i < service->demoLogins().size(); ++i) {
            const qint64 id = peer(i).userId();
            bool known = false;
            for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
                const UserPtr other = chat->getOtherUser();
                known = known || (!chat->isGroup() && other && other->id() == id);
            }
            if (!known) {
                return UserManager::defaultManager().getById(id);
            }
        }
        return nullptr;
    }
    std::size_t loginOf(const UserPtr &user) const {
        for (std::size_t i = 0; i < service->demoLogins().size(); ++i) {
            if (peer(i).userId() == user->id()) {
                return i;
            }
        }
        return 0;
    }
    // Navigation.openChat, as the new-chat screen calls it.
    void openUnsavedChat(const ChatPtr &chat) {
        QQmlComponent caller(engine.get());
        caller.setData("import QtQuick\nimport Tavuna\nQtObject { function open(chat) { "
                       "Navigation.openChat(0, chat) } }",
                       QUrl());
        std::unique_ptr<QObject> object(caller.create());
        ASSERT_TRUE(object) << caller.errorString().toStdString();
        QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, QVariant::fromValue(chat)));
    }
    // Whether all of the newest message's bubble is inside the list, above the bars and the composer.
    bool newestFullyInView() const {
        QQuickItem *list = find("messageList");
        QQuickItem *row = nullptr;
        if (!list ||
            !QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)) ||
            !row) {
            return false;
        }
        QQuickItem *bubble = findWhere(
            row, [](QQuickItem *item) { return item->objectName() == QLatin1String("messageBubble"); });
        if (!bubble || !bubble->isVisible()) {
            return false;
        }
        const QRectF placed = bubble->mapRectToItem(list, QRectF(0, 0, bubble->width(), bubble->height()));
        return placed.top() >= -0.5 && placed.bottom() <= list->height() + 0.5;
    }
    // Still in view a moment later, once every layout has settled.
    bool newestStaysInView() const {
        return waitFor([this] { return newestFullyInView(); }, 3000) &&
               !waitFor([this] { return !newestFullyInView(); }, 500);
    }
    qint64 unreadOf(qint64 chatId) const {
        const ChatPtr chat = ChatManager::defaultManager().getById(chatId);
        return chat ? chat->unreadNotificationsCount() : -1;
    }
};

TEST_F(ConversationWindowTest, aChatOpensFromTheListAndControlEnterSendsAtOnce) {
    ASSERT_TRUE(waitFor([this] { return find("mainText"); }));
    const ChatPtr top = ChatManager::defaultManager().updateOrderedEntities().first();
    click(find("mainText"));
    ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    EXPECT_EQ(controller()->chatId(), top->id());
    EXPECT_EQ(find("chatName")->property("text").toString(), top->name());
    ASSERT_TRUE(waitFor([this] { return !rowTexts().isEmpty(); }));

    typeAndSend(QStringLiteral("On my way"));
    // Shown at once from the answer to the post, before any other fetch.
    ASSERT_TRUE(waitFor([this] { return rowTexts().value(0) == QStringLiteral("On my way"); }));
    EXPECT_EQ(find("composerInput")->property("text").toString(), QString()) << "no line feed left behind";
}

TEST_F(ConversationWindowTest, anotherPersonsMessageArrivesAndIsReadOnlyWhileTheWindowIsInFront) {
    ServicePeer bruno = peer();
    const qint64 chatId = bruno.directChatWith(UserManager::defaultManager().ownUserId());
    awaitTask(EntityManager::defaultManager().fetchAll());
    openChat(chatId);
    ASSERT_TRUE(waitFor([&] { return unreadOf(chatId) == 0; }));

    bruno.postMessage(chatId, "Are you coming to the review?");
    ASSERT_TRUE(waitFor(
        [this] { return rowTexts().value(0) == QStringLiteral("Are you coming to the review?"); }, 30000));
    EXPECT_TRUE(waitFor([&] { return unreadOf(chatId) == 0; }));

    // In the background the message arrives but stays unread... (The toolkit announces the window's
    // state; the platform used in tests has no other window to switch to.)
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(AppStateManager::defaultManager().isCurrentWindowInBackground());
    bruno.postMessage(chatId, "Hello?");
    ASSERT_TRUE(waitFor([this] { return rowTexts().value(0) == QStringLiteral("Hello?"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return unreadOf(chatId) == 1; }));
    QTest::qWait(500);
    EXPECT_EQ(unreadOf(chatId), 1);

    // ...until the window comes back to the front.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(waitFor([&] { return unreadOf(chatId) == 0; }));
}

TEST_F(ConversationWindowTest, scrollingToTheTopLoadsOlderPagesUntilTheFirstMessage) {
    const UserPtr other = stranger();
    ASSERT_TRUE(other) << "every demo user has a direct chat with the first one";
    ServicePeer writer = peer(loginOf(other));
    const qint64 chatId = writer.directChatWith(UserManager::defaultManager().ownUserId());
    // The answer to "what is newer than the newest message" holds every message changed in the
    // newest one's second, so the first page is posted a second after the older messages: a late
    // look for newer messages then brings nothing older than the first page.
    for (int i = 1; i <= 65; ++i) {
        if (i == 46) {
            QTest::qWait(1100);
        }
        writer.postMessage(chatId, "message " + std::to_string(i));
    }
    // Read elsewhere: unread messages would be fetched back to the first of them on opening.
    ASSERT_TRUE(awaitTask(ChatManager::defaultManager().marksAsRead(chatId)).success());
    awaitTask(EntityManager::defaultManager().fetchAll());
    openChat(chatId);
    ASSERT_TRUE(waitFor([this] { return !rowTexts().isEmpty(); }));
    EXPECT_LE(rowTexts().size(), 20) << "more than the first page before scrolling";
    auto *list = find("messageList");
    ASSERT_TRUE(list);
    for (int attempt = 0; attempt < 40 && !controller()->messages()->allOlderLoaded(); ++attempt) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd"); // the end of a bottom-up list is its top
        QTest::qWait(200);
    }
    EXPECT_TRUE(controller()->messages()->allOlderLoaded());
    EXPECT_EQ(rowTexts().size(), 65);
    EXPECT_EQ(rowTexts().value(64), QStringLiteral("message 1"));
}

TEST_F(ConversationWindowTest, leavingWithTextKeepsItAsTheChatsDraftInTheList) {
    const ChatPtr top = ChatManager::defaultManager().updateOrderedEntities().first();
    openChat(top->id());
    type(find("composerInput"), QStringLiteral("half a thought"));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([this] { return !find("chatView"); }));
    // Kept when the conversation's page is destroyed, which may come a moment after it left the window.
    EXPECT_TRUE(waitFor([&] {
        return MessageManager::defaultManager().getMessageDraft(top->id()) ==
               QStringLiteral("half a thought");
    }));
    // The chat list shows the draft in the chat's row.
    EXPECT_TRUE(waitFor([this] {
        QQuickItem *sub = find("subText");
        return sub && sub->property("text").toString().contains(QStringLiteral("half a thought"));
    }));

    openChat(top->id());
    EXPECT_EQ(find("composerInput")->property("text").toString(), QStringLiteral("half a thought"));
}

TEST_F(ConversationWindowTest, theFirstMessageToSomeoneNewCreatesTheDirectChat) {
    const UserPtr other = stranger();
    ASSERT_TRUE(other) << "every demo user has a direct chat with the first one";
    openUnsavedChat(std::make_shared<Chat>(*other));
    ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    EXPECT_EQ(controller()->chatId(), 0);
    EXPECT_EQ(find("chatName")->property("text").toString(), other->displayName());

    typeAndSend(QStringLiteral("Hello, nice to meet you"));
    ASSERT_TRUE(waitFor([this] { return controller()->chatId() != 0; }));
    EXPECT_TRUE(waitFor([this] { return rowTexts().value(0) == QStringLiteral("Hello, nice to meet you"); }));
    EXPECT_TRUE(
        waitFor([this] { return ChatManager::defaultManager().getById(controller()->chatId()) != nullptr; }));
    const ChatPtr created = ChatManager::defaultManager().getById(controller()->chatId());
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->isGroup());
    EXPECT_EQ(created->getOtherUser()->id(), other->id());
}

// While the view is at the newest message it stays there when the space under the list changes, and
// what the user sends is always in view, also when they had scrolled up.
TEST_F(ConversationWindowTest, theNewestMessageStaysInViewWhenTheComposerGrowsAndAfterSending) {
    const ChatPtr top = ChatManager::defaultManager().updateOrderedEntities().first();
    openChat(top->id());
    ASSERT_TRUE(waitFor([this] { return rowTexts().size() >= 3; }));
    ASSERT_TRUE(newestStaysInView()) << "at the newest message when the chat opens";
    const MessageListModel *messages = controller()->messages();

    controller()->composer()->quote(
        qint64(messages->data(messages->index(0), MessageListModel::MessageIdRole).toDouble()));
    ASSERT_TRUE(waitFor([this] { return find("quoteBar")->isVisible(); }));
    EXPECT_TRUE(newestStaysInView()) << "under the quote bar";

    type(find("composerInput"), QStringLiteral("one"));
    for (const char *line : {"two", "three", "four"}) {
        QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
        type(find("composerInput"), QString::fromLatin1(line));
    }
    EXPECT_TRUE(newestStaysInView()) << "under a composer of four lines";

    QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return rowTexts().value(0) == QStringLiteral("one\ntwo\nthree\nfour"); }))
        << rowTexts().value(0).toStdString();
    EXPECT_TRUE(newestStaysInView()) << "the message just sent";

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
    file.close();
    controller()->composer()->dropFiles({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(waitFor([this] { return find("selectedFilesBar")->isVisible(); }));
    EXPECT_TRUE(newestStaysInView()) << "under the files bar";

    // Scrolled up to older messages, the user sends: the message shows.
    QMetaObject::invokeMethod(find("messageList"), "positionViewAtEnd");
    ASSERT_TRUE(waitFor([this] { return !newestFullyInView(); }));
    typeAndSend(QStringLiteral("and the notes"));
    ASSERT_TRUE(waitFor([this] { return rowTexts().value(0) == QStringLiteral("and the notes"); }, 30000));
    EXPECT_TRUE(newestStaysInView()) << "sent while scrolled up";
}

// The gallery is a page above the conversation: back from it (a click on a picture in the list, then
// on the gallery's back button) the conversation is where it was, at the newest message or not.
TEST_F(ConversationWindowTest, backFromAPictureTappedInTheListTheConversationIsWhereItWas) {
    qint64 chatId = 0;
    int pictureRow = -1;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        awaitTask(MessageManager::defaultManager().fetchMessages(chat->id()));
        for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chat->id())) {
            if (!message->imageAttachments().isEmpty()) {
                chatId = chat->id();
            }
        }
        if (chatId != 0) {
            break;
        }
    }
    ASSERT_NE(chatId, 0) << "the demo has no picture";
    openChat(chatId);
    const MessageListModel *messages = controller()->messages();
    ASSERT_TRUE(waitFor([&] {
        for (int row = 0; row < messages->rowCount() && pictureRow < 0; ++row) {
            if (!messages->data(messages->index(row), MessageListModel::ImagesRole).toList().isEmpty()) {
                pictureRow = row;
            }
        }
        return pictureRow >= 0;
    }));
    QQuickItem *list = find("messageList");
    // The picture's row where the view ends (at the newest message), then where it begins.
    for (const int placement : {2 /* ListView.End */, 0 /* ListView.Beginning */}) {
        SCOPED_TRACE(placement);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, pictureRow), Q_ARG(int, placement));
        QTest::qWait(500);
        EXPECT_EQ(list->property("atYEnd").toBool(), placement == 2);
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                  Q_ARG(int, pictureRow));
        ASSERT_TRUE(row);
        QQuickItem *pictures = findWhere(row, [](QQuickItem *item) {
            return QByteArray(item->metaObject()->className()).startsWith("ChatImagesView") &&
                   item->isVisible();
        });
        ASSERT_TRUE(pictures);
        const qreal reading = list->property("contentY").toReal();

        const QPointF corner = pictures->mapToScene(QPointF(pictures->width() / 4, pictures->height() / 4));
        QTest::mouseClick(window(), Qt::LeftButton, {}, corner.toPoint());
        ASSERT_TRUE(
            waitFor([this] { return find("galleryView") && !find("pageStack")->property("busy").toBool(); }));
        QTest::qWait(500);
        QQuickItem *back = findWhere(find("galleryView"), [](QQuickItem *item) {
            return item->objectName() == QLatin1String("backButton");
        });
        click(back);
        ASSERT_TRUE(waitFor(
            [this] { return !find("galleryView") && !find("pageStack")->property("busy").toBool(); }));
        QTest::qWait(500);
        EXPECT_NEAR(list->property("contentY").toReal(), reading, 1.0);
    }
}

// A picture of more than 100 KB, chosen in the window's file dialog, is posted and comes back as a
// thumbnail in its bubble.
TEST_F(ConversationWindowTest, aLargePictureChosenInTheFileDialogShowsAsAThumbnail) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("holiday.png"));
    QImage picture(400, 300, QImage::Format_RGB32);
    quint32 noise = 12345; // incompressible, so the file stays large
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            picture.setPixel(x, y, noise);
        }
    }
    ASSERT_TRUE(picture.save(path));
    ASSERT_GT(QFileInfo(path).size(), 100 * 1024);

    const ChatPtr top = ChatManager::defaultManager().updateOrderedEntities().first();
    openChat(top->id());
    click(find("attachButton"));
    QObject *dialog = nullptr;
    ASSERT_TRUE(waitFor([&] {
        dialog = window()->findChild<QObject *>(QStringLiteral("fileOpenDialog"));
        return dialog && dialog->property("visible").toBool();
    }));
    // The user opens the folder, clicks the file and then "Open".
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
    QQuickItem *fileRow = nullptr;
    ASSERT_TRUE(waitFor([&] {
        fileRow = findWhere(window()->contentItem(), [&](QQuickItem *item) {
            return item->isVisible() && item->property("file").toUrl() == QUrl::fromLocalFile(path);
        });
        return fileRow != nullptr;
    }));
    click(fileRow);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(
        waitFor([this] { return find("selectedFilesBar") && find("selectedFilesBar")->isVisible(); }));
    EXPECT_EQ(controller()->composer()->filesLabel(), QStringLiteral("holiday.png"));

    click(find("sendButton"));
    const MessageListModel *messages = controller()->messages();
    ASSERT_TRUE(waitFor(
        [&] {
            return messages->rowCount() > 0 &&
                   !messages->data(messages->index(0), MessageListModel::ImagesRole).toList().isEmpty();
        },
        30000));
    EXPECT_FALSE(find("selectedFilesBar")->isVisible());
    const QVariantMap image =
        messages->data(messages->index(0), MessageListModel::ImagesRole).toList().first().toMap();
    EXPECT_EQ(image.value("filename").toString(), QStringLiteral("holiday.png"));
    // The thumbnail is downloaded and drawn in the bubble.
    EXPECT_TRUE(waitFor([&] {
        return FileManager::defaultManager()
            .getLocalFilePathIfExists(image.value("thumbnailUrl").toString())
            .has_value();
    }));
}

} // namespace
