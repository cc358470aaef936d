// The window as a screen reader reads it: the real client in a child process on a private X server,
// registered on a private accessibility bus, its tree read over that bus as a reader reads it.
#include "WindowPhase.h"

#include "AccessibilityBus.h"
#include "PrivateDisplay.h"
#include "ServicePeer.h"
#include "ServiceProcess.h"

#include "EventBus/NotifierManager.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

namespace {

const char *const listShown = "chat list shown";
const char *const chatShown = "chat shown";
const char *const menuShown = "menu shown";
const QString spokenMessage = QStringLiteral("Can you read this aloud?");

// The window's side, run only in the child the test starts: the chat list, then (each once the
// parent has read the one before) the chat with the message and that message's menu, until the
// parent ends the process.
class AccessibleWindowPhase : public SignedInWindowPhase {};

TEST_F(AccessibleWindowPhase, DISABLED_ShowTheListThenTheChat) {
    std::cout << listShown << std::endl;
    const QString next = variable("WINDOW_PHASE_STATE") + QStringLiteral("/open-chat");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(next); }, 120000));
    NotifierManager::defaultManager().showTab(0, variable("WINDOW_PHASE_CHAT").toInt());
    ASSERT_TRUE(
        waitFor([this] { return find("chatView") && !find("pageStack")->property("busy").toBool(); }));
    ASSERT_TRUE(waitFor([this] { return find("composerInput") && find("composerInput")->hasActiveFocus(); }));
    std::cout << chatShown << std::endl;

    const QString menu = variable("WINDOW_PHASE_STATE") + QStringLiteral("/open-menu");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(menu); }, 120000));
    QQuickItem *bubble = findWhere(find("messageList"), [](QQuickItem *item) {
        return item->objectName() == QLatin1String("messageBubble") && item->isVisible();
    });
    ASSERT_TRUE(bubble);
    const QPointF point = bubble->mapToScene(QPointF(bubble->width() * 0.75, bubble->height() - 8));
    QTest::mouseClick(window(), Qt::RightButton, {}, point.toPoint());
    ASSERT_TRUE(waitFor([this] { return find("quoteMessage") && find("quoteMessage")->isVisible(); }));
    std::cout << menuShown << std::endl;
    QTest::qWait(120000); // the parent ends this process long before
}

class AccessibleTreeTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(10000);
        }
    }
    // Waits for the marker on the child's output; false when the child ended first.
    bool waitForOutput(const char *marker) {
        return QTest::qWaitFor(
                   [&] {
                       output += child.readAllStandardOutput();
                       return output.contains(marker) || child.state() == QProcess::NotRunning;
                   },
                   120000) &&
               output.contains(marker);
    }
    // The client's tree, read once it holds what is wanted (a tree is built as the reader asks).
    const AccessibleNode *readClient(const std::function<bool(const AccessibleNode &)> &complete) {
        // The last reading is looked at below whether or not it came in time.
        (void)QTest::qWaitFor(
            [&] {
                trees = readAccessibleTrees(bus.reader());
                for (const AccessibleNode &tree : std::as_const(trees)) {
                    if (complete(tree))
                        return true;
                }
                return false;
            },
            30000);
        for (const AccessibleNode &tree : std::as_const(trees)) {
            if (complete(tree))
                return &tree;
        }
        return nullptr;
    }
    static const AccessibleNode *nodeWhere(const AccessibleNode &tree,
                                           const std::function<bool(const AccessibleNode &)> &wanted) {
        for (const AccessibleNode *node : inReadingOrder(tree)) {
            if (wanted(*node))
                return node;
        }
        return nullptr;
    }
    static qsizetype positionOf(const AccessibleNode &tree, const QString &name) {
        const QList<const AccessibleNode *> nodes = inReadingOrder(tree);
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->name == name)
                return i;
        }
        return -1;
    }
    // Focusable controls on the screen that a reader could only call by their role.
    static std::string unnamedControls(const AccessibleNode &tree) {
        QStringList unnamed;
        for (const AccessibleNode *node : inReadingOrder(tree)) {
            if (node->focusable && node->showing && node->name.trimmed().isEmpty())
                unnamed.append(node->role);
        }
        return unnamed.join(QStringLiteral(", ")).toStdString();
    }

    PrivateDisplay display;
    AccessibilityBus bus;
    ServiceProcess service{{"--seed", "demo"}};
    QTemporaryDir state;
    QProcess child;
    QByteArray output;
    QList<AccessibleNode> trees;
};

TEST_F(AccessibleTreeTest, everyFocusableControlHasANameAndABubbleSaysWhoWroteWhat) {
    ASSERT_TRUE(display.running());
    ASSERT_TRUE(bus.running()) << bus.failure().toStdString();
    const auto &own = service.demoLogins().at(0);
    const auto &other = service.demoLogins().at(1);
    ServicePeer writer(service, other.username, other.password);
    const int64_t chatId = writer.directChatWith(ServicePeer(service, own.username, own.password).userId());
    writer.postMessage(chatId, spokenMessage.toStdString());

    QProcessEnvironment environment;
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.insert("DISPLAY", display.name());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.sessionAddress());
    environment.insert("XDG_RUNTIME_DIR", bus.runtimeDirectory());
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.insert("WINDOW_PHASE_CHAT", QString::number(chatId));
    startWindowPhase(child, service, state.path(), "AccessibleWindowPhase", "ShowTheListThenTheChat",
                     environment);
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitForOutput(listShown))
        << output.toStdString() << child.readAllStandardError().toStdString();

    // The chat list: the tabs with their names, the rows with the chat's name and last message.
    const AccessibleNode *list = readClient([](const AccessibleNode &tree) {
        return nodeWhere(tree, [](const AccessibleNode &node) {
            return node.role == QStringLiteral("list item") && node.name.contains(spokenMessage);
        });
    });
    ASSERT_TRUE(list) << "no row with the newest message";
    EXPECT_EQ(unnamedControls(*list), "");
    const AccessibleNode *chatsTab = nodeWhere(*list, [](const AccessibleNode &node) {
        return node.role == QStringLiteral("page tab") && node.name.startsWith(QStringLiteral("Chats"));
    });
    ASSERT_TRUE(chatsTab);
    EXPECT_TRUE(chatsTab->focusable);
    const AccessibleNode *row = nodeWhere(*list, [](const AccessibleNode &node) {
        return node.role == QStringLiteral("list item") && node.name.contains(spokenMessage);
    });
    EXPECT_TRUE(row->name.contains(QString::fromStdString(writer.displayName()))) << row->name.toStdString();
    EXPECT_TRUE(row->name.contains(QStringLiteral("unread"))) << row->name.toStdString();
    EXPECT_LT(positionOf(*list, row->name), positionOf(*list, chatsTab->name)) << "the tabs below come after";

    // The chat: the bubble says who wrote what; the tree reads top to bottom as the screen does.
    QFile go(state.filePath(QStringLiteral("open-chat")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(waitForOutput(chatShown))
        << output.toStdString() << child.readAllStandardError().toStdString();
    const AccessibleNode *chat = readClient([](const AccessibleNode &tree) {
        return nodeWhere(tree,
                         [](const AccessibleNode &node) { return node.name == QStringLiteral("Message"); });
    });
    ASSERT_TRUE(chat) << "no composer";
    EXPECT_EQ(unnamedControls(*chat), "");
    const AccessibleNode *bubble = nodeWhere(*chat, [](const AccessibleNode &node) {
        return node.role == QStringLiteral("list item") && node.name.contains(spokenMessage);
    });
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->name.startsWith(QString::fromStdString(writer.displayName()) + QStringLiteral(", ")))
        << bubble->name.toStdString();
    const QStringList inOrder{QStringLiteral("Back"), QStringLiteral("Messages"), QStringLiteral("Message"),
                              QStringLiteral("Attach files"), QStringLiteral("Send")};
    qsizetype previous = -1;
    for (const QString &name : inOrder) {
        const qsizetype position = positionOf(*chat, name);
        EXPECT_GT(position, previous) << name.toStdString();
        previous = position;
    }

    // The message menu: its entries are named, the emoji row included.
    QFile menu(state.filePath(QStringLiteral("open-menu")));
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    menu.close();
    ASSERT_TRUE(waitForOutput(menuShown))
        << output.toStdString() << child.readAllStandardError().toStdString();
    const AccessibleNode *withMenu = readClient([](const AccessibleNode &tree) {
        return nodeWhere(tree, [](const AccessibleNode &node) {
            return node.name == QStringLiteral("Reply") && node.showing;
        });
    });
    ASSERT_TRUE(withMenu) << "no menu";
    EXPECT_EQ(unnamedControls(*withMenu), "");
    EXPECT_TRUE(nodeWhere(*withMenu, [](const AccessibleNode &node) {
        return node.name == QStringLiteral("React") && node.showing;
    }));
}

} // namespace
