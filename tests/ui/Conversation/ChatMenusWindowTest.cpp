/*
 * Drives the chat and message menus of the main window by mouse and keyboard and checks the
 * outcome both on screen and in the managers or the message model. A test picks a chat, opens it
 * with openChat, opens a menu and chooses an entry. Since pages, menus and questions fade or
 * slide, nearly each step waits for a visible sign of the previous one; a click sent too early
 * would be lost or hit something else. Some tests also act as a second demo user or stop the
 * service.
 */
#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "../ChatList/ListRowFixtures.h"
#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "MessageListModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

namespace {

// The chat and message menus of the real window, signed in as the first demo user.
class ChatMenusWindowTest : public MainWindowTest {
protected:
    // The window must be open before the form can be filled in, and the managers' chats used by
    // the tests belong to the user signed in here.
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
    }

    // Null while no chat page is open, so openChat waits for the page before it uses the result.
    ChatController *controller() const {
        QQuickItem *page = find("chatView");
        return page ? page->property("controller").value<ChatController *>() : nullptr;
    }
    // Ends once the page rests and has at least one message, so it suits chats that are not empty.
    // It waits for whichever chat page is found: when another chat is open, that page must be
    // closed first.
    ChatController *openChat(qint64 chatId) {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        EXPECT_TRUE(waitFor([this] { return find("chatView"); }));
        // Clicks land where the page will stay once it has slid in.
        EXPECT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        // The page can be there before its messages are, and the tests read row 0 right after
        // this.
        EXPECT_TRUE(waitFor([this] { return controller()->messages()->rowCount() > 0; }));
        return controller();
    }
    // A group of the first user, and a direct chat.
    ChatPtr firstChat(bool group) const {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (chat->isGroup() == group) {
                return chat;
            }
        }
        // The tests use the chat without a check, so the demo user needs at least one group and
        // one direct chat.
        return nullptr;
    }
    // The message row on screen, found by its text.
    QQuickItem *rowWithText(const QString &text) const {
        // The row holds its text as HTML, so the wanted text is escaped the same way before
        // comparing: "a & b" is looked for as "a &amp; b". Hidden rows are passed over, as they
        // could not be clicked.
        return findWhere(window()->contentItem(), [&](QQuickItem *item) {
            return QByteArray(item->metaObject()->className()).startsWith("ChatItemView") &&
                   item->isVisible() && item->property("richText").toString().contains(text.toHtmlEscaped());
        });
    }
    // Right-clicks a message's bubble (not the empty width of its row) and waits for its menu.
    void openMessageMenu(QQuickItem *row) {
        // An ASSERT only leaves the function it stands in, so callers wrap this one in
        // ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(row);
        // A menu that is still closing (its fade) would take the click for itself.
        ASSERT_TRUE(waitFor([this] { return !find("quoteMessage") || !find("quoteMessage")->isVisible(); }));
        QQuickItem *bubble =
            findWhere(row, [](QQuickItem *item) { return item->objectName() == "messageBubble"; });
        ASSERT_TRUE(bubble);
        // Three quarters across and 8 pixels above the lower edge: in a bubble of 200 by 60 that
        // is (150, 52), then mapped to the window for the click.
        const QPointF centre = bubble->mapToScene(QPointF(bubble->width() * 0.75, bubble->height() - 8));
        QTest::mouseClick(window(), Qt::RightButton, {}, centre.toPoint());
        ASSERT_TRUE(waitFor([this] { return find("quoteMessage") && find("quoteMessage")->isVisible(); }));
    }
    // Opens the app bar's menu and waits until it has opened fully.
    void openChatMenu(const char *entry) {
        click(find("chatMenuButton"));
        // The entry leads to the menu it belongs to, whose "opened" turns true only after the
        // opening transition, while "visible" is already true during it. The entry may not exist
        // yet, hence the null checks.
        ASSERT_TRUE(waitFor([&] {
            QQuickItem *item = find(entry);
            QObject *menu = item ? item->property("menu").value<QObject *>() : nullptr;
            return menu && menu->property("opened").toBool();
        })) << entry;
    }
    // Chooses an entry of the app bar's menu; the page takes clicks again once the menu is gone.
    void chooseInChatMenu(const char *entry) {
        ASSERT_NO_FATAL_FAILURE(openChatMenu(entry));
        // Taken before the click so that the wait below follows the menu itself, whatever becomes
        // of the entry.
        QObject *menu = find(entry)->property("menu").value<QObject *>();
        click(find(entry));
        ASSERT_TRUE(waitFor([menu] { return !menu->property("visible").toBool(); }));
    }
    // The question on screen has finished opening (a click during its fade would not count).
    bool dialogOpened() const {
        // Climbs from the title through its parents to the popup that holds it, since the popup
        // and not the title knows whether it has finished opening. Without a question on screen
        // the loop does not run and the answer is false.
        for (QObject *object = find("alertTitle"); object; object = object->parent()) {
            if (object->inherits("QQuickPopup")) {
                return object->property("opened").toBool();
            }
        }
        return false;
    }
    QString newestText() const {
        // Row 0 is the newest message, so a message just posted or sent shows up here. A chat must
        // be open, as the controller is used without a check.
        const MessageListModel *messages = controller()->messages();
        return messages->data(messages->index(0), MessageListModel::TextRole).toString();
    }
};

TEST_F(ChatMenusWindowTest, theChatMenuBelongsToGroupsAndMutesAndUnmutes) {
    const ChatPtr direct = firstChat(false);
    openChat(direct->id());
    // The button exists on a direct chat's page too, only hidden, so it is its visibility that
    // counts.
    EXPECT_FALSE(find("chatMenuButton")->isVisible());
    QMetaObject::invokeMethod(find("backButton"), "clicked");
    // Without this wait openChat would find the old page at once and go on with the direct chat.
    ASSERT_TRUE(waitFor([this] { return !find("chatView"); }));

    const ChatPtr group = firstChat(true);
    // The test works from either state: with notifications on, the entry reads "Mute" first and
    // "Unmute" after the click; with them off, the other way round.
    const bool wasOn = group->notificationsEnabled();
    openChat(group->id());
    click(find("chatMenuButton"));
    ASSERT_TRUE(
        waitFor([this] { return find("toggleMuteStatus") && find("toggleMuteStatus")->isVisible(); }));
    EXPECT_EQ(find("toggleMuteStatus")->property("text").toString(), wasOn ? "Mute" : "Unmute");
    click(find("toggleMuteStatus"));
    // Asks the manager again by id, because the group held from before the click need not be the
    // object that gets the new state.
    ASSERT_TRUE(waitFor(
        [&] { return ChatManager::defaultManager().getById(group->id())->notificationsEnabled() != wasOn; }));
    click(find("chatMenuButton"));
    ASSERT_TRUE(
        waitFor([this] { return find("toggleMuteStatus") && find("toggleMuteStatus")->isVisible(); }));
    EXPECT_EQ(find("toggleMuteStatus")->property("text").toString(), wasOn ? "Unmute" : "Mute");
}

TEST_F(ChatMenusWindowTest, leavingAGroupClosesItsScreenAndCancellingADeleteChangesNothing) {
    const ChatPtr group = firstChat(true);
    openChat(group->id());

    click(find("chatMenuButton"));
    ASSERT_TRUE(waitFor([this] { return find("deleteGroup") && find("deleteGroup")->isVisible(); }));
    click(find("deleteGroup"));
    ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
    EXPECT_EQ(find("alertTitle")->property("text").toString(), QStringLiteral("Delete group"));
    click(find("alertButton1")); // Cancel
    ASSERT_TRUE(waitFor([this] { return !find("alertTitle"); }));
    // Leaves a deletion started by mistake time to arrive; checked at once, the chat would still
    // be there either way.
    QTest::qWait(300);
    EXPECT_TRUE(find("chatView"));
    EXPECT_TRUE(ChatManager::defaultManager().getById(group->id()));

    click(find("chatMenuButton"));
    ASSERT_TRUE(waitFor([this] { return find("leaveGroup") && find("leaveGroup")->isVisible(); }));
    click(find("leaveGroup"));
    ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
    EXPECT_EQ(find("alertTitle")->property("text").toString(), QStringLiteral("Leave group"));
    click(find("alertButton0")); // OK
    // Both the question and the chat page have to go before the manager is asked, which must no
    // longer know the group.
    ASSERT_TRUE(waitFor([this] { return !find("chatView") && !find("alertTitle"); }));
    EXPECT_FALSE(ChatManager::defaultManager().getById(group->id()));
}

// A question may be left unanswered: a click beside it closes it as Cancel does.
TEST_F(ChatMenusWindowTest, leaveAndDeleteQuestionsCloseOnAClickBesideThem) {
    const ChatPtr group = firstChat(true);
    openChat(group->id());
    // Both entries can use the same group and the same open page, because neither question is
    // answered with OK.
    for (const char *entry : {"leaveGroup", "deleteGroup"}) {
        SCOPED_TRACE(entry);
        ASSERT_NO_FATAL_FAILURE(chooseInChatMenu(entry));
        ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
        ASSERT_TRUE(waitFor([this] { return dialogOpened(); }));
        // Four pixels in from the window's lower left corner, well beside the question in the
        // middle.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(4, window()->height() - 4));
        EXPECT_TRUE(waitFor([this] { return !find("alertTitle"); }));
        QTest::qWait(300);
        EXPECT_TRUE(find("chatView"));
        EXPECT_TRUE(ChatManager::defaultManager().getById(group->id()));
    }
}

// In German the chat menu is as wide as "Mitglieder bearbeiten", its longest entry.
TEST_F(ChatMenusWindowTest, theChatMenuIsWideEnoughForEveryGermanEntry) {
    // Set before the page opens; retranslate then makes the QML already loaded take up its texts
    // in the new language.
    useLanguage(QStringLiteral("de_DE"));
    engine->retranslate();
    const ChatPtr group = firstChat(true);
    openChat(group->id());
    // Waits for the fully opened menu, so the widths below are those it keeps.
    ASSERT_NO_FATAL_FAILURE(openChatMenu("editMembers"));
    EXPECT_EQ(find("editMembers")->property("text").toString(), QStringLiteral("Mitglieder bearbeiten"));
    for (const char *entry : {"toggleMuteStatus", "editGroup", "editMembers", "leaveGroup", "deleteGroup"}) {
        SCOPED_TRACE(entry);
        QQuickItem *item = find(entry);
        ASSERT_TRUE(item);
        // An entry narrower than its implicit width would have its text cut; half a pixel is
        // allowed for rounding.
        EXPECT_GE(item->width() + 0.5, item->implicitWidth())
            << item->property("text").toString().toStdString();
    }
    // Other tests here compare English texts such as "Delete group", so the language is put back.
    useLanguage(QStringLiteral("en_US"));
}

TEST_F(ChatMenusWindowTest, aFailedLeaveKeepsTheQuestionOpenAndSaysSo) {
    const ChatPtr group = firstChat(true);
    openChat(group->id());
    click(find("chatMenuButton"));
    ASSERT_TRUE(waitFor([this] { return find("leaveGroup") && find("leaveGroup")->isVisible(); }));
    click(find("leaveGroup"));
    ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
    // Stopped only now, since signing in, loading the chat and getting to the question come first;
    // the leave request is the one that has to fail.
    service->stop(); // nobody answers
    click(find("alertButton0"));
    // The error appears only when the request has given up, so this wait gets a generous limit of
    // its own.
    ASSERT_TRUE(waitFor([this] { return find("alertError") && find("alertError")->isVisible(); }, 60000));
    EXPECT_EQ(find("alertError")->property("text").toString(), QStringLiteral("Could not leave the group"));
    // The chat page stays behind the question, as the group has not been left.
    EXPECT_TRUE(find("chatView"));
}

TEST_F(ChatMenusWindowTest, reactingTwiceWithTheSameEmojiShowsOneChipWithTwo) {
    // The second demo login, as the window is signed in with the first: the message has to come
    // from somebody else.
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    const qint64 chatId = peer.directChatWith(UserManager::defaultManager().ownUserId());
    peer.postMessage(chatId, "Lunch at noon?");
    // Brings the chat and its new message to the window's managers before the chat is opened.
    awaitTask(EntityManager::defaultManager().fetchAll());
    openChat(chatId);
    ASSERT_TRUE(waitFor([this] { return newestText() == QStringLiteral("Lunch at noon?"); }));

    // The same user reacts both times, and the second reaction must add to the first rather than
    // take it back: one chip "👍" after round 0, one chip "👍 2" after round 1.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(openMessageMenu(rowWithText(QStringLiteral("Lunch at noon?"))));
        click(find("emoji👍"));
        ASSERT_TRUE(waitFor([this] { return !find("quoteMessage") || !find("quoteMessage")->isVisible(); }));
        const QString wanted = round == 0 ? QStringLiteral("👍") : QStringLiteral("👍 2");
        ASSERT_TRUE(waitFor([&] {
            const MessageListModel *messages = controller()->messages();
            // The whole list is compared, so a second chip beside the first would fail as well.
            return messages->data(messages->index(0), MessageListModel::ReactionsRole).toStringList() ==
                   QStringList{wanted};
        })) << "after reaction "
            << round + 1;
    }
}

TEST_F(ChatMenusWindowTest, replyQuotesTheMessageAndCopyTakesItsText) {
    const ChatPtr chat = firstChat(false);
    openChat(chat->id());
    // Kept from before the reply, because newestText gives the reply once that is sent.
    const QString quoted = newestText();
    ASSERT_FALSE(quoted.isEmpty());

    ASSERT_NO_FATAL_FAILURE(openMessageMenu(rowWithText(quoted)));
    click(find("copyMessage"));
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::clipboard()->text() == quoted; }));

    ASSERT_NO_FATAL_FAILURE(openMessageMenu(rowWithText(quoted)));
    click(find("quoteMessage"));
    ASSERT_TRUE(waitFor([this] { return find("quoteBar") && find("quoteBar")->isVisible(); }));
    type(find("composerInput"), QStringLiteral("Agreed"));
    // Control and Return together send what is typed in the composer.
    QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return newestText() == QStringLiteral("Agreed"); }));
    EXPECT_FALSE(find("quoteBar")->isVisible());
    const MessageListModel *messages = controller()->messages();
    // The wait above has seen "Agreed" in row 0, so both roles are read from the reply and not
    // from the message it quotes.
    EXPECT_TRUE(messages->data(messages->index(0), MessageListModel::HasQuoteRole).toBool());
    EXPECT_EQ(messages->data(messages->index(0), MessageListModel::QuoteTextRole).toString(), quoted);
}

} // namespace
