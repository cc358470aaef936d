/*
 * Makes and edits groups and searches for people through the real window, against a demo service
 * that can be told to fail or to answer late. The window is signed in as demo user 0, so the users
 * 1 to 3 are other people. The page helpers hand out items only from a page that has stopped
 * sliding, which is why the tests wait for a page before they reach into it. After each save the
 * tests compare both the screen and the chat held by ChatManager with what was entered.
 */
#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServiceClient.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "CreateChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "GroupMemberController.h"
#include "GroupSettingsController.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first visible item below `root` whose "text" is `text` (labels, row texts).
QQuickItem *findText(QQuickItem *root, const QString &text) {
    // A hidden item ends the search for its whole subtree, so a text inside a hidden parent is not
    // found. Null is accepted, so the result of find() or page() can be passed in unchecked.
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    if (root->property("text").toString() == text) {
        return root;
    }
    // Depth first: the item itself is compared before its children, and the first match in child
    // order wins.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findText(child, text)) {
            return found;
        }
    }
    return nullptr;
}

// The real window, signed in as the first demo user, against the demo service with its test hooks.
class GroupWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Added before the base setup runs, so that the option is there when the service starts.
        // armFault() depends on these hooks.
        serviceOptions.push_back("--test-hooks");
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
    }

    // The page on top of the navigation stack, when it has this name and has slid into place.
    QQuickItem *page(const char *objectName) const {
        // Null has three causes here: no such item, a hidden one, or one still sliding. Polling
        // with waitFor() relies on that, as null simply means to try again.
        QQuickItem *shown = find(objectName);
        const bool settled = shown && shown->isVisible() && shown->mapToScene(QPointF(0, 0)).x() == 0;
        return settled ? shown : nullptr;
    }
    // A timeout is recorded but does not end the test, since a function that returns a value
    // cannot use ASSERT. The result may then be null.
    QQuickItem *waitForPage(const char *objectName) const {
        EXPECT_TRUE(waitFor([&] { return page(objectName); })) << objectName;
        return page(objectName);
    }
    // Hidden items are found too, which lets the tests ask whether a button is invisible. The page
    // itself must have settled, otherwise this returns null, so call waitForPage() first.
    QQuickItem *in(const char *pageName, const char *objectName) const {
        QQuickItem *shown = page(pageName);
        const QString wanted = QString::fromLatin1(objectName);
        return shown ? findWhere(shown, [&](QQuickItem *item) { return item->objectName() == wanted; })
                     : nullptr;
    }
    // Clicks the visible row or label with this text on the page, once it is there.
    void clickText(const char *pageName, const QString &text) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(waitFor([&] { return findText(page(pageName), text); })) << text.toStdString();
        QTest::qWait(50); // the list settles its rows
        // Looked up again after the pause, because the row found before may have moved or been
        // replaced while the list settled.
        click(findText(page(pageName), text));
    }
    // Replaces a field's text as the user would: everything selected, then typed over.
    void retype(QQuickItem *field, const QString &text) {
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        // The Backspace goes to the window and from there to the focused item, so the focus has to
        // be set first. Without the selection it would delete a single character at most.
        QMetaObject::invokeMethod(field, "selectAll");
        QTest::keyClick(window(), Qt::Key_Backspace);
        type(field, text);
    }
    // Opens the app bar's menu of the conversation on screen and chooses an entry.
    void chooseInChatMenu(const char *entry) {
        ASSERT_TRUE(waitForPage("chatView"));
        click(in("chatView", "chatMenuButton"));
        // Clicked once the menu has opened fully, as a person who reads it does.
        ASSERT_TRUE(waitFor([&] {
            QQuickItem *item = find(entry);
            // "opened" turns true only when the opening animation is over, whereas "visible" is
            // already true at its start.
            QObject *menu = item ? item->property("menu").value<QObject *>() : nullptr;
            return menu && menu->property("opened").toBool();
        })) << entry;
        // Taken before the click, while the entry can still be looked up, and then used to watch
        // the menu disappear.
        QObject *menu = find(entry)->property("menu").value<QObject *>();
        click(find(entry));
        // The page below the fading menu takes clicks only once the menu is gone.
        ASSERT_TRUE(waitFor([menu] { return !menu->property("visible").toBool(); }));
    }
    // Chooses the file in the window's file-open dialog, as a click on it and on Open would.
    void chooseInDialog(const QString &path) {
        QObject *dialog =
            engine->rootObjects().first()->findChild<QObject *>(QStringLiteral("fileOpenDialog"));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitFor([dialog] { return dialog->property("visible").toBool(); }));
        QObject *shown = nullptr;
        for (QObject *candidate : window()->findChildren<QObject *>()) {
            // The dialog on screen is a separate object of a private Qt class, so it is recognised
            // by name. The whole chain of base classes is searched because a type defined in QML
            // has a generated class name of its own and shows the Qt name only further up.
            for (const QMetaObject *type = candidate->metaObject(); type; type = type->superClass()) {
                if (QByteArray(type->className()) == "QQuickFileDialogImpl") {
                    shown = candidate;
                }
            }
        }
        ASSERT_TRUE(shown);
        shown->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        shown->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(shown, "accept");
    }
    // Writes a plain 16 by 16 picture and returns its path. The file lives as long as the fixture,
    // whose temporary directory is deleted with it.
    QString picture(const char *name) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Makes the service misbehave for a request to this path. Arm it after any requests to the
    // same path that should succeed, and right before the action that is meant to meet the fault.
    // The time is passed as text and matters for the "delay" kind; the others leave it at "0".
    void armFault(const std::string &kind, const std::string &path, const std::string &ms = "0") {
        ServiceClient hooks(*service);
        ASSERT_EQ(hooks.hook("fault", {{"kind", kind}, {"path", path}, {"ms", ms}}).code(), 0);
    }
    // A demo user as the service's search finds them.
    UserPtr demoUser(std::size_t index) const {
        const auto &login = service->demoLogins().at(index);
        const ServicePeer peer(*service, login.username, login.password);
        const QString name = QString::fromStdString(peer.displayName());
        for (const UserPtr &found : awaitTask(UserManager::defaultManager().findUsers(name))) {
            if (found->id() == peer.userId()) {
                return found;
            }
        }
        return nullptr;
    }
    // Sorted, so that a comparison does not depend on the order in which the chat holds its
    // members. The signed-in user is included: a group made with two others gives three names.
    static QStringList memberNames(const ChatPtr &chat) {
        QStringList names;
        for (const UserPtr &user : chat->getChatUsers()) {
            names.append(user->displayName());
        }
        names.sort();
        return names;
    }
    // Reads the application's own copy of the chat, so a test can tell a saved change from one
    // that is only on the screen.
    static ChatPtr storedChat(qint64 id) { return ChatManager::defaultManager().getById(id); }

    QTemporaryDir files;
};

TEST_F(GroupWindowTest, aGroupMadeThroughTheScreensOpensAndShowsInTheChatListWithItsPicture) {
    const UserPtr jonas = demoUser(1);
    const UserPtr amara = demoUser(2);
    ASSERT_TRUE(jonas && amara);

    click(find("createChatButton"));
    waitForPage("createChatView");
    clickText("createChatView", QStringLiteral("New group"));
    waitForPage("groupMemberView");
    EXPECT_FALSE(in("groupMemberView", "submitButton")->isVisible()) << "no button while nobody is chosen";
    for (const UserPtr &member : {jonas, amara}) {
        // Only the first four letters are typed. With the full name in the field, the field's own
        // text would match and clickText() could click it instead of the result row.
        retype(in("groupMemberView", "memberSearchField"), member->displayName().left(4));
        clickText("groupMemberView", member->displayName());
    }
    auto *members = page("groupMemberView")->property("controller").value<GroupMemberController *>();
    ASSERT_TRUE(members);
    // Only the two chosen people count here. The signed-in user joins when the group is made,
    // hence the three members further down.
    EXPECT_EQ(members->selection().size(), 2);
    ASSERT_TRUE(in("groupMemberView", "submitButton")->isVisible());
    click(in("groupMemberView", "submitButton"));

    waitForPage("groupSettingsView");
    EXPECT_FALSE(in("groupSettingsView", "removeImageButton")->isVisible());
    type(in("groupSettingsView", "groupNameField"), QStringLiteral("Launch crew"));
    click(in("groupSettingsView", "chooseImageButton"));
    chooseInDialog(picture("crew.png"));
    // The picture is loaded some time after the dialog closes, so the remove button is checked
    // only once it is ready.
    ASSERT_TRUE(
        waitFor([&] { return in("groupSettingsView", "selectedImage")->property("ready").toBool(); }));
    EXPECT_TRUE(in("groupSettingsView", "removeImageButton")->isVisible());
    click(in("groupSettingsView", "submitButton"));

    // The new group's conversation stands where the new-chat page was.
    ASSERT_TRUE(waitFor([&] {
        // A conversation that the service does not know yet has the id 0, so the page alone is not
        // enough: the id has to be set before it is used to look up the chat.
        QQuickItem *chat = page("chatView");
        auto *controller = chat ? chat->property("controller").value<ChatController *>() : nullptr;
        return controller && controller->chatId() != 0;
    }));
    const qint64 groupId = page("chatView")->property("controller").value<ChatController *>()->chatId();
    EXPECT_EQ(in("chatView", "chatName")->property("text").toString(), QStringLiteral("Launch crew"));
    const ChatPtr group = storedChat(groupId);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isGroup());
    EXPECT_EQ(memberNames(group).size(), 3);
    EXPECT_TRUE(memberNames(group).contains(jonas->displayName()));
    EXPECT_TRUE(memberNames(group).contains(amara->displayName()));
    // The picture chosen on the screen has reached the stored group, not just the form.
    ASSERT_TRUE(group->imageURL().has_value());

    click(in("chatView", "backButton"));
    // Once the conversation is gone, none of the three pages used to make the group may be left
    // below it; otherwise Back would lead into a finished form.
    ASSERT_TRUE(waitFor([&] { return !find("chatView"); }));
    EXPECT_FALSE(find("createChatView"));
    EXPECT_FALSE(find("groupMemberView"));
    EXPECT_FALSE(find("groupSettingsView"));

    // In the chat list with its picture, drawn from the downloaded file.
    ASSERT_TRUE(waitFor([&] { return findText(find("mainTabs"), QStringLiteral("Launch crew")); }));
    QQuickItem *row = findText(find("mainTabs"), QStringLiteral("Launch crew"));
    // Climbs from the label to the list row that holds it. Only the start of the class name is
    // compared, because QML appends a generated suffix, as in ListItemView_QMLTYPE_12. The loop
    // ends with null when no parent is such a row.
    while (row && !QByteArray(row->metaObject()->className()).startsWith("ListItemView")) {
        row = row->parentItem();
    }
    ASSERT_TRUE(row);
    EXPECT_TRUE(waitFor([&] {
        QQuickItem *image = nullptr;
        // A std::function, since a plain lambda cannot call itself by name. The row is searched
        // afresh on each poll, so an image item created only after the download is found as well.
        std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
            if (QByteArray(item->metaObject()->className()).startsWith("RoundImageView")) {
                image = item;
            }
            for (QQuickItem *child : item->childItems()) {
                look(child);
            }
        };
        look(row);
        return image && image->property("ready").toBool();
    }));
}

TEST_F(GroupWindowTest, aGroupIsRenamedLosesItsPictureAndChangesMembersAndAFailedSaveStaysOpen) {
    const UserPtr jonas = demoUser(1);
    const UserPtr amara = demoUser(2);
    const UserPtr leon = demoUser(3);
    QFile badge(picture("team.png"));
    ASSERT_TRUE(badge.open(QIODevice::ReadOnly));
    // The group is made through the manager instead of the screens. Its picture travels as Base64
    // text together with a file name.
    const ChatPtr made = awaitTask(ChatManager::defaultManager().createGroupChat(
        QStringLiteral("Review"), {jonas, amara}, QString::fromLatin1(badge.readAll().toBase64()),
        QStringLiteral("team.png")));
    ASSERT_TRUE(made && made->imageURL());
    const qint64 id = made->id();
    // The address of this group on the service, used to aim the faults: saving the settings goes
    // to it, saving the members to the same path with "/users" added.
    const std::string path = "/v3/conversations/" + std::to_string(id);

    NotifierManager::defaultManager().showTab(0, int(id));
    waitForPage("chatView");
    chooseInChatMenu("editGroup");
    waitForPage("groupSettingsView");
    EXPECT_EQ(in("groupSettingsView", "groupNameField")->property("text").toString(),
              QStringLiteral("Review"));
    // Without this wait the remove button could be clicked before there is a picture to remove.
    ASSERT_TRUE(waitFor([&] { return in("groupSettingsView", "selectedImage")->property("ready").toBool(); }))
        << "the group's picture from the cache";
    retype(in("groupSettingsView", "groupNameField"), QStringLiteral("Design review"));
    click(in("groupSettingsView", "removeImageButton"));
    EXPECT_FALSE(in("groupSettingsView", "removeImageButton")->isVisible());
    EXPECT_TRUE(in("groupSettingsView", "imagePlaceholder")->isVisible());

    // The service fails once: the screen stays with what was entered and says why.
    armFault("malformed-json", path);
    QTest::keyClick(window(), Qt::Key_Return); // the name field's send key
    ASSERT_TRUE(waitFor([&] { return in("groupSettingsView", "groupSettingsError")->isVisible(); }));
    EXPECT_EQ(in("groupSettingsView", "groupSettingsError")->property("text").toString(),
              QStringLiteral("Could not save the changes"));
    EXPECT_EQ(in("groupSettingsView", "groupNameField")->property("text").toString(),
              QStringLiteral("Design review"));
    EXPECT_TRUE(in("groupSettingsView", "imagePlaceholder")->isVisible());
    // The stored chat keeps its old name until the service has accepted the new one, even though
    // the field already shows it.
    EXPECT_EQ(storedChat(id)->name(), QStringLiteral("Review"));

    // The fault is used up by the first attempt, so the same entries are sent again without being
    // retyped and now go through.
    click(in("groupSettingsView", "submitButton"));
    ASSERT_TRUE(waitFor([&] { return !find("groupSettingsView"); }));
    EXPECT_EQ(storedChat(id)->name(), QStringLiteral("Design review"));
    EXPECT_FALSE(storedChat(id)->imageURL().has_value());
    waitForPage("chatView");
    EXPECT_EQ(in("chatView", "chatName")->property("text").toString(), QStringLiteral("Design review"));

    // Members: Amara leaves the group, Leon joins.
    chooseInChatMenu("editMembers");
    waitForPage("groupMemberView");
    auto *members = page("groupMemberView")->property("controller").value<GroupMemberController *>();
    // When editing, the selection starts with all present members, the signed-in user among them:
    // Jonas, Amara and the user make 3.
    ASSERT_EQ(members->selection().size(), 3);
    QQuickItem *amaraChip = findText(in("groupMemberView", "memberChips"), amara->displayName());
    ASSERT_TRUE(amaraChip);
    // The remove button has no text of its own to search for. It is found beside the name, below
    // the parent that both share in the chip.
    click(findWhere(amaraChip->parentItem(),
                    [](QQuickItem *item) { return item->objectName() == "memberChipRemove"; }));
    retype(in("groupMemberView", "memberSearchField"), leon->displayName().left(4));
    clickText("groupMemberView", leon->displayName());
    // Only the chips are searched, as the same name can also stand in the result list below.
    ASSERT_TRUE(findText(in("groupMemberView", "memberChips"), leon->displayName()));
    EXPECT_FALSE(findText(in("groupMemberView", "memberChips"), amara->displayName()));

    armFault("malformed-json", path + "/users");
    click(in("groupMemberView", "submitButton"));
    ASSERT_TRUE(waitFor([&] { return in("groupMemberView", "groupMemberError")->isVisible(); }));
    // Three minus Amara plus Leon is three again. The choice survives the failed save, so the next
    // click can send it unchanged. The controller belongs to the open page and must not be used
    // once that page has closed.
    EXPECT_EQ(members->selection().size(), 3);

    click(in("groupMemberView", "submitButton"));
    ASSERT_TRUE(waitFor([&] { return !find("groupMemberView"); }));
    waitForPage("chatView");
    const QStringList expected = [&] {
        // Sorted the same way as memberNames(), so the two lists can be compared directly. The
        // signed-in user has to stay in the group although nobody chose them again.
        QStringList names{UserManager::defaultManager().ownUser()->displayName(), jonas->displayName(),
                          leon->displayName()};
        names.sort();
        return names;
    }();
    EXPECT_EQ(memberNames(storedChat(id)), expected);
}

TEST_F(GroupWindowTest, aSearchAnsweredOutOfOrderShowsTheResultForTheFinalText) {
    click(find("createChatButton"));
    waitForPage("createChatView");
    // "e" finds several people and is answered late; "el" finds one and is answered at once.
    const QList<UserPtr> forE = awaitTask(UserManager::defaultManager().findUsers(QStringLiteral("e")));
    const QList<UserPtr> forEl = awaitTask(UserManager::defaultManager().findUsers(QStringLiteral("el")));
    // The test needs demo data in which the two searches differ. If "e" found no more people than
    // "el", a late answer that was wrongly shown could not be told from the right one.
    ASSERT_GT(forE.size(), forEl.size());
    ASSERT_EQ(forEl.size(), 1);

    // Armed only after the two direct searches above, which would otherwise have met the delay.
    // Typing then sends "e" first, which is held back for 1500 ms, and "el" second, which
    // overtakes it.
    armFault("delay", "/v3/users", "1500");
    type(in("createChatView", "userSearchField"), QStringLiteral("el"));
    auto *controller = page("createChatView")->property("controller").value<CreateChatController *>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitFor([&] { return findText(page("createChatView"), forEl.first()->displayName()); }));
    EXPECT_EQ(controller->search().pending(), 1) << "the search for \"e\" is still out";
    // Its late answer is not shown.
    ASSERT_TRUE(waitFor([&] { return controller->search().pending() == 0; }));
    // Once nothing is pending, the list gets a moment more, so that a wrongly accepted late answer
    // would have time to appear.
    QTest::qWait(100);
    QStringList shown;
    // Goes through everybody the wider search found. Just the one person who also matches "el" may
    // be on the page.
    for (const UserPtr &found : forE) {
        if (findText(page("createChatView"), found->displayName())) {
            shown.append(found->displayName());
        }
    }
    EXPECT_EQ(shown, QStringList{forEl.first()->displayName()});

    // The person's direct chat (a new one with the id 0 when there is none) in place of this page.
    qint64 existing = 0;
    for (const ChatPtr &known : ChatManager::defaultManager().updateOrderedEntities()) {
        const UserPtr other = known->getOtherUser();
        // Groups are skipped, and the other user is checked for null before its id is read.
        // Without a direct chat the value stays 0, which is the id a new conversation has.
        if (!known->isGroup() && other && other->id() == forEl.first()->id()) {
            existing = known->id();
        }
    }
    clickText("createChatView", forEl.first()->displayName());
    ASSERT_TRUE(waitFor([&] { return page("chatView"); }));
    auto *chat = page("chatView")->property("controller").value<ChatController *>();
    EXPECT_EQ(chat->chatId(), existing);
    EXPECT_EQ(chat->name(), forEl.first()->displayName());
    click(in("chatView", "backButton"));
    ASSERT_TRUE(waitFor([&] { return !find("chatView"); }));
    EXPECT_FALSE(find("createChatView")) << "Back returns to the chat list";
}

} // namespace
