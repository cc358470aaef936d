/*
 * Drives the signed-in window with key presses and clicks and checks where the focus goes, what
 * one Escape closes, what a paste attaches and how far the page keys scroll. Tests that need a
 * conversation open it with openChat, which returns only when the composer has the focus. Keys go
 * to the window and not to a chosen item, so the focused item decides what they do. Results are
 * read back from items found by object name, from the composer's controller and from the message
 * model, with waits where the window or the service needs time.
 */
#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Files/FileManager.h"
#include "MessageListModel.h"
#include "Store/LocalStore.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// The real window, signed in as the first demo user, worked with the keyboard.
class KeyboardWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        // Items get active focus only while their window has the focus, and the checks of
        // composerFocused depend on that.
        activateWindow();
    }

    ChatController *controller() const {
        QQuickItem *page = find("chatView");
        return page ? page->property("controller").value<ChatController *>() : nullptr;
    }
    // Needs an open chat, because controller() is null without a chatView page.
    ComposerController *composer() const { return controller()->composer(); }
    // The order matters: the page must exist before its controller can be read, and the page stack
    // must be idle before the keys and clicks that follow. At least one message is required
    // because the helpers below read row 0.
    void openChat(qint64 chatId) {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
        ASSERT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        ASSERT_TRUE(waitFor([this] { return controller()->messages()->rowCount() > 0; }));
        // The page has come to rest once it has put the cursor into the composer.
        ASSERT_TRUE(waitFor([this] { return composerFocused(); }));
    }
    // Gives the first group or the first direct chat in list order, and null when there is none of
    // that kind.
    ChatPtr firstChat(bool group) const {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (chat->isGroup() == group) {
                return chat;
            }
        }
        return nullptr;
    }
    QQuickItem *input() const { return find("composerInput"); }
    QString composerText() const { return input()->property("text").toString(); }
    bool composerFocused() const { return input() && input()->hasActiveFocus(); }
    // Typed as the user types: into whatever has the focus, not into a field chosen beforehand.
    void typeKeys(const char *text) const {
        // Each char becomes one key press, which suits plain ASCII text such as "hello".
        for (const char *character = text; *character != 0; ++character) {
            QTest::keyClick(window(), *character);
        }
    }
    // Whatever holds the focus now is somewhere other than the composer.
    void moveFocusAway() {
        find("messageList")->forceActiveFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(composerFocused());
    }
    // Finds a menu through one of its entries. A popup's "opened" turns true only when its opening
    // transition has ended, so a click that follows meets entries that no longer move.
    bool popupOpen(const char *entryName) const {
        QQuickItem *entry = find(entryName);
        QObject *menu = entry ? entry->property("menu").value<QObject *>() : nullptr;
        return menu && menu->property("opened").toBool();
    }
    // Not the exact opposite of popupOpen: while a menu is opening or closing, both can be false.
    bool popupGone(const char *entryName) const {
        QQuickItem *entry = find(entryName);
        return !entry || !entry->isVisible();
    }
    void openChatMenu() {
        // A menu still closing from an earlier step must be gone first, or its entry could be
        // taken for that of the newly opened one.
        ASSERT_TRUE(waitFor([this] { return popupGone("toggleMuteStatus"); }));
        click(find("chatMenuButton"));
        ASSERT_TRUE(waitFor([this] { return popupOpen("toggleMuteStatus"); }));
    }
    // Right-clicks the newest message's bubble and waits for its menu.
    void openMessageMenu() {
        ASSERT_TRUE(waitFor([this] { return popupGone("quoteMessage"); }));
        QQuickItem *bubble = findWhere(find("messageList"), [](QQuickItem *item) {
            return item->objectName() == QLatin1String("messageBubble") && item->isVisible();
        });
        ASSERT_TRUE(bubble);
        // The point lies at three quarters of the width and 8 pixels above the lower edge: for a
        // bubble of 200 by 60 that is (150, 52). It is mapped to the scene because mouseClick
        // expects window coordinates.
        const QPointF point = bubble->mapToScene(QPointF(bubble->width() * 0.75, bubble->height() - 8));
        QTest::mouseClick(window(), Qt::RightButton, {}, point.toPoint());
        ASSERT_TRUE(waitFor([this] { return popupOpen("quoteMessage"); }));
    }
    qint64 newestMessageId() const {
        const MessageListModel *messages = controller()->messages();
        // Row 0 is the newest message; its id is read from the model as a double and turned back
        // into an integer.
        return qint64(messages->data(messages->index(0), MessageListModel::MessageIdRole).toDouble());
    }
    // A small file to attach.
    QString notesFile() {
        const QString path = files.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        // Opening for writing truncates, so repeated calls leave the same five bytes. The file is
        // closed when the function returns, before a caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
        return path;
    }
    QString newestText() const {
        const MessageListModel *messages = controller()->messages();
        return messages->data(messages->index(0), MessageListModel::TextRole).toString();
    }

    // Holds the files the tests attach and removes them with the fixture.
    QTemporaryDir files;
};

TEST_F(KeyboardWindowTest, theComposerHasTheFocusAfterOpeningAfterReplyAndAfterASend) {
    openChat(firstChat(true)->id());
    ASSERT_TRUE(waitFor([this] { return composerFocused(); })) << "after opening";
    typeKeys("hello");
    EXPECT_EQ(composerText(), QStringLiteral("hello"));

    // "Reply" from the message menu, chosen with the mouse while the focus was elsewhere.
    moveFocusAway();
    openMessageMenu();
    click(find("quoteMessage"));
    ASSERT_TRUE(waitFor([this] { return composer()->hasQuote(); }));
    ASSERT_TRUE(waitFor([this] { return popupGone("quoteMessage"); }));
    ASSERT_TRUE(waitFor([this] { return composerFocused(); })) << "after Reply";
    // The leading space also checks the cursor: at the start of the text, the result would be "
    // therehello".
    typeKeys(" there");
    EXPECT_EQ(composerText(), QStringLiteral("hello there"));

    // Sent with a click on the send button, which takes the focus on its press.
    click(find("sendButton"));
    // The long limit allows for the message's way through the service.
    ASSERT_TRUE(waitFor([this] { return newestText() == QStringLiteral("hello there"); }, 30000));
    ASSERT_TRUE(waitFor([this] { return composerFocused(); })) << "after a send";
    typeKeys("next");
    EXPECT_EQ(composerText(), QStringLiteral("next"));
}

// The chat list is one stop of Tab; the arrows choose a row, Enter opens it.
TEST_F(KeyboardWindowTest, tabReachesTheChatListTheArrowsChooseARowAndEnterOpensIt) {
    ASSERT_TRUE(waitFor([this] { return find("mainText"); }));
    // The list, when the focus is on it or on one of its rows.
    auto focusedList = [this]() -> QQuickItem * {
        // The focus may be on a row inside the list, so the search climbs through the parents. The
        // class name QQuickListView also matches list types derived from it in QML.
        for (QQuickItem *item = window()->activeFocusItem(); item; item = item->parentItem()) {
            if (item->inherits("QQuickListView"))
                return item;
        }
        return nullptr;
    };
    // Pressing Tab until the list is reached keeps the test independent of the number of stops
    // before it; twelve presses are the limit.
    for (int presses = 0; presses < 12 && !focusedList(); ++presses) {
        QTest::keyClick(window(), Qt::Key_Tab);
    }
    QQuickItem *list = focusedList();
    ASSERT_TRUE(list) << "Tab never reached the list";
    // The ring is made a child of the item that has the focus, so its parentItem tells where it is
    // drawn.
    QQuickItem *ring = window()->findChild<QQuickItem *>(QStringLiteral("focusRing"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->parentItem(), list->property("currentItem").value<QQuickItem *>())
        << "the ring is on the row";

    // Two steps down from the first row, index 0, lead to index 2.
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_EQ(list->property("currentIndex").toInt(), 2);
    // Read again, because the arrows have made another row the current one.
    auto *row = list->property("currentItem").value<QQuickItem *>();
    ASSERT_TRUE(row);
    EXPECT_EQ(ring->parentItem(), row);
    // Kept before Enter, to be compared with the name in the header of the chat that opens.
    const QString name = row->property("mainText").toString();
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    EXPECT_EQ(find("chatName")->property("text").toString(), name);
}

TEST_F(KeyboardWindowTest, tabAndShiftTabLeaveTheComposerWithoutTypingATabAndTheRingFollows) {
    openChat(firstChat(false)->id());
    ASSERT_TRUE(waitFor([this] { return composerFocused(); }));
    typeKeys("a");
    QQuickItem *ring = window()->findChild<QQuickItem *>(QStringLiteral("focusRing"));
    ASSERT_TRUE(ring);

    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_EQ(composerText(), QStringLiteral("a")) << "no tab typed";
    EXPECT_FALSE(composerFocused());
    QQuickItem *next = window()->activeFocusItem();
    ASSERT_TRUE(next);
    EXPECT_EQ(next, find("attachButton")) << "the composer's buttons follow it";
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->parentItem(), next);

    // The stops after the composer are the attach button and then the send button.
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_EQ(window()->activeFocusItem(), find("sendButton"));
    EXPECT_EQ(ring->parentItem(), find("sendButton"));

    // Qt reports Shift+Tab as Key_Backtab. Two presses go back from the send button over the
    // attach button to the composer; the third below leaves it on the other side.
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(composerFocused());
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(composerFocused()) << "Shift+Tab leaves it backwards";
    EXPECT_EQ(composerText(), QStringLiteral("a"));

    // A click puts the ring away: it shows only while the keyboard is used.
    click(find("messageList"));
    EXPECT_FALSE(ring->isVisible());
}

// One Esc does the first of these that applies, and only that.
TEST_F(KeyboardWindowTest, escapeClosesAPopupElseTheQuoteElseTheFilesElseTheChat) {
    // The arrange step sets up what Escape should meet. The afterEscape condition names what must
    // be gone and also what must still be there, so closing two things at once fails.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::function<bool()> afterEscape;
    };
    const ChatPtr group = firstChat(true);
    openChat(group->id());
    auto quote = [this] { composer()->quote(newestMessageId()); };
    auto attach = [this] { composer()->dropFiles({QUrl::fromLocalFile(notesFile())}); };
    // The order of the rows matters: each one needs the chat still open, and the last one closes
    // it.
    const std::vector<Case> cases{
        {"the chat menu over a quote",
         [&] {
             // The quote is set before the menu opens, so both are present when Escape is pressed
             // and only the menu may go.
             quote();
             openChatMenu();
         },
         [this] { return popupGone("toggleMuteStatus") && composer()->hasQuote() && find("chatView"); }},
        {"a confirmation dialog",
         [this] {
             // Opens the question about leaving the group; Escape must dismiss it without leaving.
             openChatMenu();
             click(find("leaveGroup"));
             ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
         },
         [this] { return !find("alertTitle") && find("chatView"); }},
        {"a quote and files",
         [&] {
             quote();
             attach();
         },
         [this] { return !composer()->hasQuote() && composer()->hasFiles() && find("chatView"); }},
        {"files", attach, [this] { return !composer()->hasFiles() && find("chatView"); }},
        {"nothing", [] {}, [this] { return !find("chatView"); }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(find("chatView"));
        // Rows leave things behind: the first keeps its quote and the third its files. Without
        // clearing them, Escape in a later row would act on the leftovers.
        composer()->clearQuote();
        composer()->clearFiles();
        row.arrange();
        QTest::keyClick(window(), Qt::Key_Escape);
        EXPECT_TRUE(waitFor(row.afterEscape, 5000));
    }
    // The dialog disappears whether it is accepted or rejected, so only the group's continued
    // presence tells the two apart.
    EXPECT_TRUE(ChatManager::defaultManager().getById(group->id())) << "the dialog was not accepted";
}

// Enter and Return press a focused button as Space does; here the attach button opens the file dialog.
TEST_F(KeyboardWindowTest, enterReturnAndSpacePressAFocusedButton) {
    openChat(firstChat(false)->id());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QObject *dialog = window()->findChild<QObject *>(QStringLiteral("fileOpenDialog"));
        // The dialog of the previous key must be hidden first, or the check after the key press
        // would pass on the old one. In the first round there may be no dialog yet.
        ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->property("visible").toBool(); }));
        find("attachButton")->forceActiveFocus(Qt::TabFocusReason);
        // Qt uses Key_Enter for the Enter key of the keypad, hence the modifier; Key_Return is the
        // main key.
        QTest::keyClick(window(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_TRUE(waitFor([&] {
            // Looked up again on each poll, because the dialog may be created only when the button
            // is pressed.
            dialog = window()->findChild<QObject *>(QStringLiteral("fileOpenDialog"));
            return dialog && dialog->property("visible").toBool();
        }));
        // Closes the dialog without a choice, so no file is attached and the next key can open it
        // again.
        QMetaObject::invokeMethod(dialog, "reject");
    }
    // A space that had gone to the composer as well would show here as text.
    EXPECT_EQ(composerText(), QString()) << "no key reached the composer";
}

TEST_F(KeyboardWindowTest, enterAcceptsAConfirmationDialog) {
    const ChatPtr group = firstChat(true);
    openChat(group->id());
    openChatMenu();
    click(find("leaveGroup"));
    ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
    QTest::keyClick(window(), Qt::Key_Return);
    // The group's disappearance proves that Return accepted the dialog and did not just close it.
    EXPECT_TRUE(waitFor([&] { return !ChatManager::defaultManager().getById(group->id()); }, 30000))
        << "left the group";
}

// A screenshot on the clipboard becomes a PNG attachment with a preview, and is sent as a picture.
TEST_F(KeyboardWindowTest, aPictureOnTheClipboardIsPastedSentAndShown) {
    openChat(firstChat(false)->id());
    ASSERT_TRUE(waitFor([this] { return composerFocused(); }));
    // The unusual size is checked again on the stored file, which shows that the picture was saved
    // unscaled.
    QImage screenshot(320, 200, QImage::Format_RGB32);
    screenshot.fill(QColor(30, 120, 200));
    QGuiApplication::clipboard()->setImage(screenshot);

    QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return find("selectedFilesBar")->isVisible(); }));
    EXPECT_EQ(composerText(), QString()) << "nothing pasted as text";
    ASSERT_EQ(composer()->files().selectedFiles().size(), 1);
    const QString path = composer()->files().selectedFiles().first().path;
    // The added slash stops a neighbouring directory from matching: "/data/10/x" begins with
    // "/data/1" but not with "/data/1/".
    EXPECT_TRUE(path.startsWith(LocalStore::defaultStore().accountDirectory() + QStringLiteral("/")))
        << path.toStdString();
    EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
    // Tests the directory that holds the picture, not the picture: neither the group nor others
    // may read it.
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    EXPECT_EQ(QImageReader(path).format(), QByteArray("png"));
    EXPECT_EQ(QImage(path).size(), QSize(320, 200));
    QQuickItem *preview = find("filesPreview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(waitFor([&] { return preview->property("status").toInt() == 1 /* Image.Ready */; }));

    // Ctrl+Return sends from the composer, which holds no text here, so the picture goes alone.
    QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    const MessageListModel *messages = controller()->messages();
    ASSERT_TRUE(waitFor(
        [&] { return !messages->data(messages->index(0), MessageListModel::ImagesRole).toList().isEmpty(); },
        30000));
    const QVariantMap image =
        messages->data(messages->index(0), MessageListModel::ImagesRole).toList().first().toMap();
    EXPECT_EQ(image.value("filename").toString(), QFileInfo(path).fileName());
    // The thumbnail has a local path only once it has been stored on this side, so this waits for
    // the sent picture to come back from the service.
    EXPECT_TRUE(waitFor([&] {
        return FileManager::defaultManager()
            .getLocalFilePathIfExists(image.value("thumbnailUrl").toString())
            .has_value();
    }));
    EXPECT_FALSE(find("selectedFilesBar")->isVisible());
}

// What else Ctrl+V meets on the clipboard.
TEST_F(KeyboardWindowTest, filesOnTheClipboardAttachAndTextPastesAsPlainText) {
    openChat(firstChat(false)->id());
    ASSERT_TRUE(waitFor([this] { return composerFocused(); }));
    const QString notes = notesFile();
    const QString huge = files.filePath(QStringLiteral("huge.bin"));
    {
        // One byte over the limit is the smallest size that must be refused. Calling resize sets
        // the length without writing the contents, and the block closes the file before it is
        // used.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(FileSelectManager::maxFileBytes + 1));
    }
    // An empty filesLabel means that nothing is attached; error tells whether the composer must
    // report a problem.
    struct Case {
        const char *name;
        std::function<QMimeData *()> clipboard;
        QString text;
        QString filesLabel;
        bool error;
    };
    const std::vector<Case> cases{
        {"a file from a file manager",
         [&] {
             auto *data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(notes)});
             return data;
         },
         QString(), QStringLiteral("notes.txt"), false},
        {"formatted text",
         [] {
             // Offers the same words as HTML and as plain text, so the test can tell that the
             // plain form is the one inserted.
             auto *data = new QMimeData;
             data->setHtml(QStringLiteral("<b>bold</b> words"));
             data->setText(QStringLiteral("bold words"));
             return data;
         },
         QStringLiteral("bold words"), QString(), false},
        {"a file over the size limit",
         [&] {
             auto *data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(huge)});
             return data;
         },
         QString(), QString(), true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Both are emptied so that files or text from the row before cannot satisfy or spoil this
        // one.
        composer()->clearFiles();
        QMetaObject::invokeMethod(input(), "clear");
        // The clipboard takes ownership of the data, so each row creates a new object and nothing
        // here deletes it.
        QGuiApplication::clipboard()->setMimeData(row.clipboard());
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return composerText() == row.text; }, 3000))
            << composerText().toStdString();
        EXPECT_EQ(input()->property("textFormat").toInt(), 0 /* TextEdit.PlainText */);
        // The label is read only when there are files, so a refused file has to compare as empty.
        EXPECT_EQ(composer()->hasFiles() ? composer()->filesLabel() : QString(), row.filesLabel);
        EXPECT_EQ(!composer()->filesError().isEmpty(), row.error) << composer()->filesError().toStdString();
    }
}

TEST_F(KeyboardWindowTest, pageKeysScrollTheConversationAndControlEndGoesToTheNewest) {
    const auto &login = service->demoLogins().at(1);
    ServicePeer writer(*service, login.username, login.password);
    // The second demo user writes in the direct chat with the signed-in user, so the messages
    // arrive as unread ones from someone else.
    const qint64 chatId = writer.directChatWith(UserManager::defaultManager().ownUserId());
    for (int i = 1; i <= 40; ++i) {
        writer.postMessage(chatId, "line " + std::to_string(i));
    }
    // The lines are fetched before the chat is opened, so that they are already there as unread
    // when it chooses its starting place.
    awaitTask(EntityManager::defaultManager().fetchAll());
    openChat(chatId);
    QQuickItem *list = find("messageList");
    // More than two screens of content leave room for two full presses of Page Up.
    ASSERT_TRUE(waitFor([&] { return list->property("contentHeight").toReal() > 2 * list->height(); }));
    ASSERT_TRUE(waitFor([this] { return composerFocused(); }));
    // The chat opens where its unread messages begin; Ctrl+End goes to the newest.
    ASSERT_TRUE(waitFor([&] {
        return list->property("firstUnreadId").toDouble() != 0 && !list->property("atYEnd").toBool();
    }));
    QTest::keyClick(window(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return list->property("atYEnd").toBool(); }, 3000));
    const qreal newest = list->property("contentY").toReal();

    // From the composer, where the user is.
    QTest::keyClick(window(), Qt::Key_PageUp);
    const qreal onePageUp = list->property("contentY").toReal();
    // A smaller contentY is further up. One press must move more than half the view but less than
    // all of it, so some lines stay in sight: with a height of 600 and newest at 2000, the result
    // lies between 1400 and 1700.
    EXPECT_LT(onePageUp, newest - list->height() / 2);
    EXPECT_GT(onePageUp, newest - list->height());
    QTest::keyClick(window(), Qt::Key_PageUp);
    EXPECT_LT(list->property("contentY").toReal(), onePageUp - list->height() / 2);
    QTest::keyClick(window(), Qt::Key_PageDown);
    // The tolerance of one pixel allows for fractional positions.
    EXPECT_NEAR(list->property("contentY").toReal(), onePageUp, 1.0);
    EXPECT_TRUE(composerFocused()) << "the page keys leave the focus where it is";

    // From the list itself, after Tab brought the focus there; there the arrows move it by a line.
    list->forceActiveFocus(Qt::TabFocusReason);
    // The list stands one page up at this point, so this press leads to the second page, now with
    // the focus on the list itself.
    QTest::keyClick(window(), Qt::Key_PageUp);
    const qreal twoPagesUp = list->property("contentY").toReal();
    EXPECT_LT(twoPagesUp, onePageUp - list->height() / 2);
    QTest::keyClick(window(), Qt::Key_Up);
    const qreal lineUp = list->property("contentY").toReal();
    EXPECT_LT(lineUp, twoPagesUp);
    // A line step must stay below a quarter of the view, which is 150 at a height of 600, so that
    // a page step cannot pass for it.
    EXPECT_GT(lineUp, twoPagesUp - list->height() / 4);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_NEAR(list->property("contentY").toReal(), twoPagesUp, 1.0);
    QTest::keyClick(window(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return list->property("atYEnd").toBool(); }, 3000));
    // None of the scrolling keys may have left text in the composer.
    EXPECT_EQ(composerText(), QString());
}

} // namespace
