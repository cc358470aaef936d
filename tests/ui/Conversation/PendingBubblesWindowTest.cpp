// Messages on their way in the real window, against the local service: a post the service holds
// shows as a "Sending…" bubble until its answer, and one it refuses shows "Not sent" with Retry and
// Delete. In light and dark; with OUTBOX_TEST_SCREENSHOTS set, each state is also saved as a picture.
#include "../Shell/MainWindowFixture.h"

#include "ServiceClient.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/OutboxManager.h"
#include "EventBus/NotifierManager.h"
#include "PendingMessagesModel.h"
#include "Settings/SettingsManager.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {

// One look the window is tested in. The name ends up in the test's name and in the screenshot's
// file name, so it has to stay unique and free of characters a file name cannot hold.
struct Look {
    const char *name;
    const char *theme; // "" for the default
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Look;
// a failure then names the look instead of dumping the struct's bytes.
void PrintTo(const Look &look, std::ostream *out) {
    *out << look.name;
}

class PendingBubblesWindowTest : public MainWindowTest, public ::testing::WithParamInterface<Look> {
protected:
    // Leaves each test on the open page of the first chat, signed in, with a client for arming
    // faults. The hook option goes in before the base SetUp, and chatId is set before a test calls
    // arm(), which builds its path from it.
    void SetUp() override {
        serviceOptions.push_back("--test-hooks");
        MainWindowTest::SetUp();
        // Tests the first character: "" starts with the terminator and skips the block, while
        // "tavunaDark" enters it.
        if (*GetParam().theme)
            SettingsManager::defaultManager().setValue(QStringLiteral("theme"),
                                                       QString::fromLatin1(GetParam().theme));
        openWindow();
        signInThroughForm(0);
        if (*GetParam().theme) {
            // As the settings screen does: the window is built again in the new theme.
            SettingsManager &settings = SettingsManager::defaultManager();
            settings.setValue(QStringLiteral("theme"), QString::fromLatin1(GetParam().theme));
            settings.updateTheme();
            NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
            ASSERT_TRUE(waitFor([this] { return find("mainTabs"); }));
        }
        activateWindow();
        // A failed ASSERT in a called helper leaves only that helper, so SetUp has to stop itself
        // here; otherwise first() below could run on an empty chat list.
        if (HasFatalFailure())
            return;
        client = std::make_unique<ServiceClient>(*service);
        chatId = ChatManager::defaultManager().updateOrderedEntities().first()->id();
        NotifierManager::defaultManager().showTab(0, int(chatId));
        ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
        // The tests type and click straight after SetUp, so the page stack must have finished its
        // change of page.
        ASSERT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
    }

    // Sets a fault for POSTs to this chat's messages, leaving other methods and chats out of it. A
    // refused hook call fails the test, but the ASSERT returns from arm() only, so the caller
    // still runs on.
    void arm(const char *fault, int ms = 0) {
        const auto answer =
            client->hook("fault", {{"kind", fault},
                                   {"path", "/v3/conversations/" + std::to_string(chatId) + "/messages"},
                                   {"method", "POST"},
                                   {"ms", std::to_string(ms)}});
        ASSERT_EQ(answer.code(), 0) << answer.body;
    }
    void typeAndSend(const QString &text) {
        type(find("composerInput"), text);
        QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    }
    // The pending bubble showing this text, once it is laid out.
    QQuickItem *bubbleWith(const QString &text) const {
        // The search starts at the pending bubbles, not at the window, so a delivered message with
        // the same text elsewhere does not count.
        QQuickItem *list = find("pendingBubbles");
        if (!list)
            return nullptr;
        return findWhere(list, [&](QQuickItem *item) {
            return item->objectName() == QStringLiteral("messageText") && item->isVisible() &&
                   item->property("text").toString().contains(text);
        });
    }
    // Finds the status in three steps: the pending bubble whose message text contains the given
    // text, the footer within that bubble, then a label within the footer. Each step passes a null
    // on, so a missing part gives an empty string and a failed comparison, not a crash.
    QString statusOf(const QString &text) const {
        QQuickItem *list = find("pendingBubbles");
        QQuickItem *entry =
            list ? findWhere(list,
                             [&](QQuickItem *item) {
                                 return item->objectName() == QStringLiteral("pendingBubble") &&
                                        findWhere(item, [&](QQuickItem *inner) {
                                            return inner->objectName() == QStringLiteral("messageText") &&
                                                   inner->property("text").toString().contains(text);
                                        });
                             })
                 : nullptr;
        QQuickItem *footer = entry
                                 ? findWhere(entry,
                                             [](QQuickItem *item) {
                                                 return item->objectName() == QStringLiteral("messageFooter");
                                             })
                                 : nullptr;
        QQuickItem *label = footer ? findWhere(footer,
                                               [](QQuickItem *item) {
                                                   // The status label is recognised by having text and
                                                   // no objectName. Giving it a name in the QML, or
                                                   // adding another unnamed text to the footer, can
                                                   // break this lookup.
                                                   return item->property("text").toString().size() > 0 &&
                                                          item->objectName().isEmpty();
                                               })
                                   : nullptr;
        return label ? label->property("text").toString() : QString();
    }
    // Looks through all pending bubbles without asking which message the button belongs to, so the
    // tests keep just one message pending at a time.
    QQuickItem *button(const char *name) const {
        QQuickItem *list = find("pendingBubbles");
        return list ? findWhere(list,
                                [&](QQuickItem *item) {
                                    return item->objectName() == QLatin1String(name) && item->isVisible();
                                })
                    : nullptr;
    }
    // Clicks a button of the pending bubbles once it has come to rest inside the message list: the
    // list moves to its newest end as the bubbles grow, and a click while it moves can miss.
    void clickInView(const char *name) {
        QRectF last;
        int stillChecks = 0;
        const bool ready = waitFor([&] {
            QQuickItem *target = button(name);
            QQuickItem *list = find("messageList");
            if (!target || !list)
                return false;
            // Both rectangles are mapped to scene coordinates, since the button and the list each
            // measure in their own.
            const QRectF place = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
            const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
            // Counts checks in a row that found the button in the same place; a move starts again
            // at 0. A button first seen at its final place gives 0, then 1, 2 and 3, so the fourth
            // check is the earliest that can succeed.
            stillChecks = place == last ? stillChecks + 1 : 0;
            last = place;
            return view.contains(place) && stillChecks >= 3;
        });
        ASSERT_TRUE(ready) << name << " never came to rest inside the message list";
        click(button(name));
    }
    // Asks the chat's model, not the items on screen, so a delivered message counts even while its
    // row is scrolled out of view. The text must match exactly, unlike in bubbleWith().
    bool shownAmongMessages(const QString &text) const {
        const MessageListModel *messages =
            find("chatView")->property("controller").value<ChatController *>()->messages();
        for (int row = 0; row < messages->rowCount(); ++row) {
            if (messages->data(messages->index(row), MessageListModel::TextRole).toString() == text)
                return true;
        }
        return false;
    }
    void screenshot(const char *state) const {
        const QString directory = qEnvironmentVariable("OUTBOX_TEST_SCREENSHOTS");
        if (directory.isEmpty())
            return;
        QDir().mkpath(directory);
        // For example "pending" in the dark look becomes pending-Dark.png, so the two looks do not
        // overwrite each other's pictures.
        const QString path = QStringLiteral("%1/%2-%3.png")
                                 .arg(directory, QLatin1String(state), QLatin1String(GetParam().name));
        EXPECT_TRUE(window()->grabWindow().save(path)) << path.toStdString();
    }

    std::unique_ptr<ServiceClient> client;
    qint64 chatId = 0;
};

TEST_P(PendingBubblesWindowTest, AHeldPostShowsSendingUntilItsAnswerComes) {
    // The 2.5 seconds are the time in which the bubble, its status, the emptied field and the
    // picture have to be checked before the answer ends the pending state.
    arm("delay", 2500);
    typeAndSend(QStringLiteral("on its way to you"));
    ASSERT_TRUE(waitFor([this] { return bubbleWith(QStringLiteral("on its way to you")); }));
    EXPECT_EQ(statusOf(QStringLiteral("on its way to you")), QStringLiteral("Sending…"));
    EXPECT_FALSE(button("retryButton")) << "nothing to retry while it is on its way";
    EXPECT_EQ(find("composerInput")->property("text").toString(), QString()) << "the field let go of it";
    QTest::qWait(100); // a frame for the bubble
    screenshot("pending");

    ASSERT_TRUE(waitFor([this] { return shownAmongMessages(QStringLiteral("on its way to you")); }));
    // Checked without waiting: once the message is in the list its bubble must be gone already, or
    // the reader would see it twice.
    EXPECT_FALSE(bubbleWith(QStringLiteral("on its way to you")));
}

TEST_P(PendingBubblesWindowTest, ARefusedPostOffersRetryAndDelete) {
    arm("refuse");
    typeAndSend(QStringLiteral("refused at first"));
    ASSERT_TRUE(waitFor([this] { return button("retryButton"); }));
    EXPECT_EQ(statusOf(QStringLiteral("refused at first")), QStringLiteral("Not sent"));
    EXPECT_TRUE(button("deleteButton"));
    QTest::qWait(100);
    screenshot("failed");

    // Nothing disarms the fault before the retry, yet the retry is expected to get through: a
    // fault armed once refuses one post. That is why the second half arms it again.
    clickInView("retryButton");
    ASSERT_TRUE(waitFor([this] { return shownAmongMessages(QStringLiteral("refused at first")); }));
    EXPECT_FALSE(bubbleWith(QStringLiteral("refused at first")));

    arm("refuse");
    typeAndSend(QStringLiteral("given up"));
    ASSERT_TRUE(waitFor([this] { return button("deleteButton"); }));
    clickInView("deleteButton");
    ASSERT_TRUE(waitFor([this] { return !bubbleWith(QStringLiteral("given up")); }));
    // The bubble's disappearance alone would not show that the message was dropped; the outbox
    // must be empty too, and the text must not have reached the chat.
    EXPECT_EQ(OutboxManager::defaultManager().unsentCount(), 0);
    EXPECT_FALSE(shownAmongMessages(QStringLiteral("given up")));
}

// The generator makes the look's name the suffix of the test name, and GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Looks, PendingBubblesWindowTest,
                         ::testing::Values(Look{"Light", ""}, Look{"Dark", "tavunaDark"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
