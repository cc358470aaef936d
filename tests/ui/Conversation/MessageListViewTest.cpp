#include "ConversationFixture.h"
#include "MessageListModel.h"
#include "QmlTestEngine.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A conversation's message list in a window 300 pixels high, against a loopback service that
// records the requests for older pages.
class MessageListViewTest : public ConversationTest {
protected:
    void show(qint64 chatId) {
        messages.setChatId(chatId);
        qml.engine().rootContext()->setContextProperty(QStringLiteral("shownMessages"), &messages);
        view = qml.create("import Tavuna\nMessageListView { messages: shownMessages }");
        ASSERT_TRUE(view);
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(420, 300));
        window.resize(420, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    std::size_t pageRequests() const {
        std::size_t count = 0;
        for (const auto &request : server->received()) {
            const auto sent = sentOf(request);
            count += std::count_if(sent.query.begin(), sent.query.end(), [](const auto &param) {
                return param.first == QStringLiteral("olderThanID");
            });
        }
        return count;
    }

    static QJsonArray olderMessages(int count, int firstId) {
        QJsonArray page;
        for (int i = 0; i < count; ++i) {
            page.append(messageJson(firstId - i, "older", at(13, 9, 0) - 60 * i));
        }
        return page;
    }

    QmlTestEngine qml;
    MessageListModel messages;
    QQuickWindow window;
    std::unique_ptr<QObject> view;
};

// Rows that do not fill the view bring older pages until they do, and then no more: every page
// costs the user a request and memory.
TEST_F(MessageListViewTest, aShortListFetchesOlderPagesUntilTheRowsFillTheView) {
    fetch(11, {messageJson(100, "newest", at(14, 10, 0))});
    server->holdAnswers();
    server->setAnswer(messagesAnswer(olderMessages(30, 99)));
    show(11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageRequests() == 1; }, 10000));

    server->releaseAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.rowCount() > 30 && !messages.loadingOlder(); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(pageRequests(), 1u) << "a page was fetched although the rows fill the view";
    EXPECT_FALSE(messages.allOlderLoaded());
}

} // namespace
