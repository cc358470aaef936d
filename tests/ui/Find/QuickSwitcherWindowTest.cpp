/*
 * Works the quick switcher in the real window by keyboard alone: Ctrl+K opens it, typing narrows
 * the chats, Enter opens the chosen one and Escape closes it. The tests judge the outcome by the
 * chat on top of the page stack, which openChatId() reads. Opening, closing and page changes take
 * time, so each is awaited before the next keys are sent.
 */
#include "../Shell/MainWindowFixture.h"

#include "EntityManagers/ChatManager.h"

#include <QPointer>
#include <QTest>

namespace {
class QuickSwitcherWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
    }

    // Null while the field is not in the window's tree, so switcherShown() tests the pointer
    // before asking for visibility.
    QQuickItem *switcher() const { return find("quickSwitcherField"); }
    bool switcherShown() const { return switcher() && switcher()->isVisible(); }
    void pressControlK() const { QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier); }
    // Sends one key click for each character; only Latin-1 text can be typed this way.
    void typeKeys(const QString &text) const {
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }
    // Gives 0 when the stack is missing or its top page is not a chat, so a comparison with a real
    // id simply fails and waitFor can go on polling.
    qint64 openChatId() const {
        // The page on top: a chat opened over another leaves that one below it.
        QQuickItem *stack = find("pageStack");
        auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return page && page->objectName() == QStringLiteral("chatView")
                   ? qint64(page->property("chatId").toDouble())
                   : 0;
    }
    static qint64 chatNamed(const QString &name) {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (chat->name() == name)
                return chat->id();
        }
        return 0;
    }
};

TEST_F(QuickSwitcherWindowTest, controlKThenProdAndEnterOpensTheProductTeam) {
    const qint64 productTeam = chatNamed(QStringLiteral("Product Team"));
    ASSERT_NE(productTeam, 0);
    ASSERT_FALSE(find("chatView"));

    pressControlK();
    // Focus is awaited as well as visibility, because key presses go to whichever item has the
    // focus.
    ASSERT_TRUE(waitFor([this] { return switcherShown() && switcher()->hasActiveFocus(); }));
    QQuickItem *list = find("quickSwitcherList");
    ASSERT_TRUE(list);
    // Every chat is offered before anything is typed.
    EXPECT_EQ(list->property("count").toInt(), ChatManager::defaultManager().getItemCount());

    typeKeys(QStringLiteral("prod"));
    EXPECT_EQ(switcher()->property("text").toString(), QStringLiteral("prod"));
    // Of the chats in the service only the Product Team may match, so Enter has a single row to
    // open.
    ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == 1; }));
    QTest::keyClick(window(), Qt::Key_Return);

    ASSERT_TRUE(waitFor([&] { return openChatId() == productTeam; }));
    EXPECT_TRUE(waitFor([this] { return !switcherShown(); }));
}

TEST_F(QuickSwitcherWindowTest, arrowsChooseTheRowThatEnterOpensAndEscapeClosesWithoutOpening) {
    const QList<ChatPtr> chats = ChatManager::defaultManager().updateOrderedEntities();
    // Three chats are the least that lets the second Down below reach a new row.
    ASSERT_GE(chats.size(), 3);

    pressControlK();
    ASSERT_TRUE(waitFor([this] { return switcherShown(); }));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([this] { return !switcherShown(); }));
    EXPECT_FALSE(find("chatView"));

    // Opened again, it starts from an empty field at the most recent chat.
    pressControlK();
    ASSERT_TRUE(waitFor([this] { return switcherShown(); }));
    EXPECT_EQ(switcher()->property("text").toString(), QString());
    // The choice goes from row 0 to 1, to 2 and back to 1, so Enter must open chats.at(1).
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Up);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return openChatId() == chats.at(1)->id(); }));
}

TEST_F(QuickSwitcherWindowTest, worksFromInsideAnOpenChatWhileTheComposerHasTheKeys) {
    const qint64 lunchCrew = chatNamed(QStringLiteral("Lunch Crew"));
    const qint64 productTeam = chatNamed(QStringLiteral("Product Team"));
    ASSERT_NE(lunchCrew, 0);
    pressControlK();
    ASSERT_TRUE(waitFor([this] { return switcherShown(); }));
    typeKeys(QStringLiteral("lunch"));
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return openChatId() == lunchCrew; }));

    // A QPointer turns null when its item is destroyed. The check after the second chat has opened
    // thus shows that the first chat's composer still exists and its text can be read.
    QPointer<QQuickItem> composer = find("composerInput");
    ASSERT_TRUE(composer);
    composer->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return composer->hasActiveFocus(); }));
    pressControlK();
    ASSERT_TRUE(waitFor([this] { return switcherShown() && switcher()->hasActiveFocus(); }));
    typeKeys(QStringLiteral("PRODUCT"));
    // Key_Enter is the key on the number pad, while the other tests press Key_Return; both must
    // open the chat.
    QTest::keyClick(window(), Qt::Key_Enter);
    ASSERT_TRUE(waitFor([&] { return openChatId() == productTeam; }));
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->property("text").toString(), QString()) << "no letter reached the composer";
}
} // namespace
