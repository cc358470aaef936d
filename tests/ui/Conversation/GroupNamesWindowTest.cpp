/*
 * Checks that a group conversation draws the sender's name above only the first message of each
 * run from another person, in that person's colour, and that the groupChatNames setting takes the
 * names away. Set-up signs in the window, finds a group with two other demo users and posts a
 * fixed sequence of messages through ServicePeer objects, then fetches them. Each test opens the
 * group with openGroup before it looks at model rows or drawn items.
 */
#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "MessageListModel.h"
#include "SenderColors.h"
#include "Settings/SettingsManager.h"
#include "SettingsRowsModel.h"

#include <QTest>

namespace {

// A demo group with two other members who write, and the signed-in user, in the real window.
class GroupNamesWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        // Uses login 0, as the sign-in through the form does, so its posts count as the user's own
        // messages.
        me = std::make_unique<ServicePeer>(*service, service->demoLogins().at(0).username,
                                           service->demoLogins().at(0).password);
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (!chat->isGroup()) {
                continue;
            }
            std::vector<std::unique_ptr<ServicePeer>> members;
            // Login 0 is the signed-in user, so the search starts at 1. A peer must exist before
            // its userId can be compared with the members; one that does not belong is dropped at
            // the end of its pass.
            for (std::size_t i = 1; i < service->demoLogins().size() && members.size() < 2; ++i) {
                const auto &login = service->demoLogins().at(i);
                auto peer = std::make_unique<ServicePeer>(*service, login.username, login.password);
                if (chat->memberIds().contains(peer->userId())) {
                    members.push_back(std::move(peer));
                }
            }
            if (members.size() == 2) {
                groupId = chat->id();
                anna = std::move(members.at(0));
                ben = std::move(members.at(1));
                break;
            }
        }
        // A failure here leaves SetUp before the null anna and ben are used, and the test body
        // does not run.
        ASSERT_NE(groupId, 0) << "no demo group with two other demo users";
        // Runs as people write them: mine breaks any run the group's history left open.
        me->postMessage(groupId, "mine first");
        // These two form one run. "anna 3" starts another, because "ben 1" and "mine again" come
        // between.
        anna->postMessage(groupId, "anna 1");
        anna->postMessage(groupId, "anna 2");
        ben->postMessage(groupId, "ben 1");
        me->postMessage(groupId, "mine again");
        anna->postMessage(groupId, "anna 3");
        awaitTask(EntityManager::defaultManager().fetchAll());
    }

    // Returns the open chat's model once "anna 3" is its newest row. The waits use EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    MessageListModel *openGroup() {
        NotifierManager::defaultManager().showTab(0, int(groupId));
        EXPECT_TRUE(waitFor([this] { return find("chatView"); }));
        EXPECT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        auto *controller = find("chatView")->property("controller").value<ChatController *>();
        MessageListModel *messages = controller->messages();
        EXPECT_TRUE(waitFor([&] { return rowOf(messages, "anna 3") == 0; }));
        return messages;
    }

    // Compares the whole text and gives -1 when no row has it. Row 0 is the newest message, so
    // waiting for 0 means waiting for that message to arrive at the end of the conversation.
    static int rowOf(const MessageListModel *messages, const QString &text) {
        for (int row = 0; row < messages->rowCount(); ++row) {
            if (messages->data(messages->index(row), MessageListModel::TextRole).toString() == text) {
                return row;
            }
        }
        return -1;
    }

    // The name drawn above the message's bubble, "" when none shows.
    QString drawnName(const QString &text) const {
        QQuickItem *list = find("messageList");
        QQuickItem *found = findWhere(list, [&](QQuickItem *item) {
            return item->objectName() == QLatin1String("messageText") && item->isVisible() &&
                   item->property("text").toString().contains(text);
        });
        // Climbs from the text to its bubble, then looks for the name under the bubble's parent.
        // If either step finds nothing the result is an empty string, so a message that is not
        // drawn reads the same as one without a name.
        while (found && found->objectName() != QLatin1String("messageBubble")) {
            found = found->parentItem();
        }
        QQuickItem *name = found ? findWhere(found->parentItem(),
                                             [](QQuickItem *item) {
                                                 return item->objectName() == QLatin1String("senderName");
                                             })
                                 : nullptr;
        return name && name->isVisible() ? name->property("text").toString() : QString();
    }

    // Takes the displayed name, not the message text, and reads the first visible match. Without
    // one it returns an invalid colour.
    QColor drawnColour(const QString &text) const {
        QQuickItem *list = find("messageList");
        QQuickItem *name = findWhere(list, [&](QQuickItem *item) {
            return item->objectName() == QLatin1String("senderName") && item->isVisible() &&
                   item->property("text").toString() == text;
        });
        return name ? name->property("color").value<QColor>() : QColor();
    }

    QString nameOf(const ServicePeer &peer) const { return QString::fromStdString(peer.displayName()); }

    std::unique_ptr<ServicePeer> me, anna, ben;
    // Stays 0 until SetUp has found a suitable group.
    qint64 groupId = 0;
};

TEST_F(GroupNamesWindowTest, theFirstMessageOfEachRunFromAnotherPersonCarriesTheirName) {
    openGroup();
    struct Case {
        const char *message;
        QString name;
    };
    const Case cases[] = {
        {"mine first", ""},      {"anna 1", nameOf(*anna)}, {"anna 2", ""},
        {"ben 1", nameOf(*ben)}, {"mine again", ""},        {"anna 3", nameOf(*anna)},
    };
    for (const Case &c : cases) {
        // The name is polled because the items may be drawn after the model already has the row.
        EXPECT_TRUE(waitFor([&] { return drawnName(c.message) == c.name; }, 3000))
            << c.message << ": " << drawnName(c.message).toStdString();
    }
    // The expected colour depends on the theme as well as the user id.
    const bool dark = SettingsManager::theme()->isDark();
    EXPECT_EQ(drawnColour(nameOf(*anna)), SenderColors::of(anna->userId(), dark));
    EXPECT_EQ(drawnColour(nameOf(*ben)), SenderColors::of(ben->userId(), dark));
    EXPECT_NE(drawnColour(nameOf(*anna)), drawnColour(nameOf(*ben)));
}

// A message that arrives from the same person continues their run: the name stays on the first.
TEST_F(GroupNamesWindowTest, aMessageArrivingInARunTakesNoNameOfItsOwn) {
    MessageListModel *messages = openGroup();
    anna->postMessage(groupId, "anna 4");
    ASSERT_TRUE(waitFor([&] { return rowOf(messages, "anna 4") == 0; }));
    EXPECT_TRUE(waitFor([&] { return drawnName("anna 3") == nameOf(*anna); }, 3000));
    // Read without waiting, since the wait above has already seen the run's name on "anna 3".
    EXPECT_EQ(drawnName("anna 4"), QString());
    // A change of sender ends the run, which shows that an arriving message can carry a name too.
    ben->postMessage(groupId, "ben 2");
    ASSERT_TRUE(waitFor([&] { return rowOf(messages, "ben 2") == 0; }));
    EXPECT_TRUE(waitFor([&] { return drawnName("ben 2") == nameOf(*ben); }, 3000));
}

TEST_F(GroupNamesWindowTest, withTheSettingOffNoNameIsWritten) {
    SettingsManager::defaultManager().setValue(QStringLiteral("groupChatNames"), QStringLiteral("0"));
    MessageListModel *messages = openGroup();
    for (const char *text : {"anna 1", "ben 1", "anna 3"}) {
        // The model itself must give an empty name, not merely have the view hide it.
        const int row = rowOf(messages, text);
        ASSERT_GE(row, 0) << text;
        EXPECT_EQ(messages->data(messages->index(row), MessageListModel::SenderNameRole).toString(),
                  QString());
        EXPECT_EQ(drawnName(text), QString()) << text;
    }
    EXPECT_EQ(find("senderName") && find("senderName")->isVisible(), false);
}

// The switch on the settings screen, flipped while the group is open (beside it, in two panes):
// the names go at once, and come back.
TEST_F(GroupNamesWindowTest, theSettingsSwitchTakesEffectInTheOpenConversation) {
    openGroup();
    ASSERT_TRUE(waitFor([&] { return drawnName("anna 1") == nameOf(*anna); }, 3000));
    // This model is separate from the settings screen but changes the same setting, so the open
    // conversation has to react to the setting and not to a particular screen.
    SettingsRowsModel settingsRows;
    const int row = settingsRows.rowOf(QStringLiteral("groupChatNames"));
    ASSERT_GE(row, 0);

    settingsRows.toggle(row);
    EXPECT_FALSE(SettingsManager::defaultManager().showNamesInGroupChats());
    EXPECT_TRUE(waitFor([&] { return drawnName("anna 1").isEmpty() && drawnName("ben 1").isEmpty(); }, 3000));
    settingsRows.toggle(row);
    EXPECT_TRUE(waitFor([&] { return drawnName("anna 1") == nameOf(*anna); }, 3000));
    // Bringing the names back must not put one on the second message of a run.
    EXPECT_EQ(drawnName("anna 2"), QString());
}

} // namespace
