/*
 * Drives the group screens' controllers and their picture selection against a test HTTPS server,
 * checking both what a screen would show and the exact requests that go out. A test sets the
 * server's answer first, then acts on the controller, waits until it is no longer busy and reads
 * the recorded requests. Group 12 is parsed into the default ChatManager before a controller gets
 * it, and the tests look there again to see that a successful save reached the stored chat.
 */
#include "../../unit/EntityManagers/ChatStoresFixture.h"
#include "../Conversation/ConversationFixture.h"

#include "ChatController.h"
#include "GroupMemberController.h"
#include "GroupSettingsController.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Goes out with HTTP status 403 wherever it is used, so both the status line and the non-zero code
// in the body say that the request failed.
const char *failed = R"({"status":{"code":1101,"message":"not allowed"}})";

// Wraps a payload in the envelope of a successful answer: answerWith("users", found) gives
// {"status":{"code":0},"users":[…]}.
std::string answerWith(const char *key, const QJsonValue &value) {
    const QJsonObject answer{{"status", QJsonObject{{"code", 0}}}, {key, value}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject userJson(qint64 id, const char *name) {
    return QJsonObject{{"id", id}, {"displayName", name}};
}
// Makes a new object on each call, so a test that toggles user(2, …) against a loaded group shows
// that people are matched by id and not by pointer.
UserPtr user(qint64 id, const char *name) {
    return std::make_shared<User>(userJson(id, name));
}

// The group "Team" (12) of Alice and Bruno, with members as given and its picture.
QJsonObject teamJson(QJsonArray members = {userJson(1, "Alice Adler"), userJson(2, "Bruno Berg")},
                     const char *name = "Team") {
    QJsonObject team = chatJson(12, name, true, 100);
    QJsonArray memberObjects;
    for (const QJsonValue &member : members) {
        // Members of a conversation sit one level deeper than search results: {"user":{"id":1,…}}
        // here, the bare user object in a "users" answer.
        memberObjects.append(QJsonObject{{"user", member}});
    }
    // insert() replaces a value already under the key, so the members are exactly those passed in.
    team.insert("members", memberObjects);
    team.insert("imageURL", "https://pictures/team.png");
    return team;
}

// Keeps the order of the list, so comparing the result checks the order of a selection as well as
// who is in it.
QStringList names(const UserList &users) {
    QStringList found;
    for (const UserPtr &member : users) {
        found.append(member->displayName());
    }
    return found;
}

class GroupControllersTest : public ConversationTest {
protected:
    // The requests that changed a conversation (everything but searches).
    std::vector<TestHttpsServer::ReceivedRequest> changes() const {
        // Collected anew from the start of the test on each call, so the expected counts add up
        // over several saves instead of starting again at zero.
        std::vector<TestHttpsServer::ReceivedRequest> found;
        for (const auto &request : server->received()) {
            // rfind with position 0 tries the start of the path and nothing else, which makes it a
            // prefix test: "/v3/conversations/12/users" passes, a path with that text further
            // along does not.
            if (request.path.rfind("/v3/conversations", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }
    // A timeout ends this helper but not the test calling it, because ASSERT_TRUE merely returns
    // from the function it stands in. The wait relies on busy() being true as soon as submit()
    // returns; otherwise it would end before the save had begun.
    static void waitUntilIdle(GroupScreenController &controller) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 10000));
    }
    // A small picture file; its bytes in `bytes`.
    QString pictureFile(const QString &name, Qt::GlobalColor colour, QByteArray *bytes = nullptr) {
        QImage image(8, 8, QImage::Format_RGB32);
        // A QImage made from a size has uninitialised pixels, so it has to be filled before it is
        // saved.
        image.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        if (bytes) {
            QFile file(path);
            // The bytes are read back from the file because the tests compare the encoded PNG,
            // which is what the selection holds and the request carries, not the pixels.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            *bytes = file.readAll();
        }
        return path;
    }
    // Chooses files as a drop would, and waits until the picture is read.
    static void choose(ImageSelection &picture, const QStringList &paths) {
        QList<SelectedFile> dropped;
        for (const QString &path : paths) {
            dropped.append(SelectedFile{path, std::nullopt});
        }
        // The spy is in place before the drop, so a change signalled during droppedFiles() counts
        // too. Testing for a non-empty spy accepts that early signal, where changed.wait() would
        // insist on a further one.
        QSignalSpy changed(&picture, &ImageSelection::changed);
        picture.files().droppedFiles(dropped);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000));
    }

    // Each test gets its own fixture object and so its own directory, which is deleted with it;
    // file names can repeat between tests.
    QTemporaryDir files;
};

TEST_F(GroupControllersTest, aNewGroupsMembersToggleByIdAcrossSearchesAndGoOnToTheSettings) {
    GroupMemberController members;
    // The two testers watch the models through the whole test and abort it at the first
    // inconsistent row or signal, so the toggles below check the models' bookkeeping as well.
    QAbstractItemModelTester resultsTester(members.results(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester chipsTester(members.members(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy chosen(&members, &GroupMemberController::membersChosen);
    EXPECT_TRUE(members.isNewGroup());
    EXPECT_FALSE(members.hasSelection());

    const auto search = [&](const char *text, QJsonArray found) {
        // Setting the text starts the search, so the answer must be in place before it.
        server->setAnswer(answerWith("users", found));
        members.setSearchText(QString::fromUtf8(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return members.search().pending() == 0; }, 10000));
    };
    search("c", {userJson(5, "Carla Cruz"), userJson(6, "Dana Cole")});
    members.results()->activate(0);
    members.results()->activate(1);
    EXPECT_EQ(names(members.selection()), (QStringList{"Carla Cruz", "Dana Cole"}));
    EXPECT_EQ(members.members()->rowCount(), 2);

    // Carla again, found by another search: the same person, so the tap takes her out.
    search("carl", {userJson(5, "Carla Cruz")});
    members.results()->activate(0);
    EXPECT_EQ(names(members.selection()), QStringList{"Dana Cole"});
    // Whoever comes back goes to the end: Carla was first before she was taken out and now follows
    // Dana.
    members.results()->activate(0);
    EXPECT_EQ(names(members.selection()), (QStringList{"Dana Cole", "Carla Cruz"}));

    // The chip's delete control; the last one gone, the button goes too.
    members.removeMember(6);
    EXPECT_EQ(names(members.selection()), QStringList{"Carla Cruz"});
    // For a new group submit() hands the selection on through membersChosen and creates nothing;
    // the empty changes() at the end of the test confirms it.
    members.submit();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(names(chosen.at(0).at(0).value<UserList>()), QStringList{"Carla Cruz"});
    members.removeMember(5);
    EXPECT_FALSE(members.hasSelection());
    EXPECT_EQ(members.members()->rowCount(), 0);

    // Counts requests of whatever kind, since changes() leaves searches out and would not notice
    // one.
    const int searches = int(server->received().size());
    members.setSearchText(QString());
    EXPECT_EQ(members.results()->rowCount(), 0);
    EXPECT_EQ(int(server->received().size()), searches) << "clearing the field asks nothing";
    EXPECT_TRUE(changes().empty());
}

TEST_F(GroupControllersTest, savingMembersClosesOnlyWhenTheServiceTookThem) {
    // parseChat also stores the chat in the manager, which is why getById(12) finds it at the end
    // of the test.
    const ChatPtr team = ChatManager::defaultManager().parseChat(teamJson());
    GroupMemberController members;
    QSignalSpy saved(&members, &GroupScreenController::saved);
    members.setChatRecord(QVariant::fromValue(team));
    EXPECT_FALSE(members.isNewGroup());
    EXPECT_EQ(names(members.selection()), (QStringList{"Alice Adler", "Bruno Berg"}));

    // The same members again: nothing to send, the screen simply closes.
    awaitTask(members.saveMembers());
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(changes().empty());

    // Against the group's members 1 and 2 the selection is now 1 and 5, so saving has two steps:
    // add 5, then remove 2.
    members.toggle(user(5, "Carla Cruz"));
    members.toggle(user(2, "Bruno Berg"));
    server->setAnswer(failed, 403);
    members.submit();
    // Checked before any event is processed: the save counts as running from the moment submit()
    // returns.
    EXPECT_TRUE(members.busy());
    waitUntilIdle(members);
    EXPECT_EQ(saved.size(), 1) << "a failed save keeps the screen";
    EXPECT_EQ(members.errorText(), QStringLiteral("Could not save the changes"));
    EXPECT_EQ(names(members.selection()), (QStringList{"Alice Adler", "Carla Cruz"}));
    ASSERT_EQ(changes().size(), 1u) << "nobody is removed after a failed addition";
    EXPECT_EQ(changes().back().method, "POST");
    EXPECT_EQ(changes().back().path, "/v3/conversations/12/users");
    EXPECT_EQ(sentParams(changes().back()), (SentParams{{"userIDs[0]", "5"}, {"markupMode", "none"}}));

    // The same answer serves both the addition and the removal of the next save, and it already
    // shows the final members, 1 and 5.
    server->setAnswer(
        answerWith("conversation", teamJson({userJson(1, "Alice Adler"), userJson(5, "Carla Cruz")})));
    members.submit();
    waitUntilIdle(members);
    EXPECT_EQ(saved.size(), 2);
    EXPECT_TRUE(members.errorText().isEmpty());
    // One failed POST from before, then the repeated POST and the DELETE. The retry works out the
    // difference again from the group's unchanged members, so the addition is sent a second time.
    ASSERT_EQ(changes().size(), 3u);
    EXPECT_EQ(changes().back().method, "DELETE");
    EXPECT_EQ(sentParams(changes().back()), (SentParams{{"userIDs[0]", "2"}, {"markupMode", "none"}}));
    EXPECT_EQ(ChatManager::defaultManager().getById(12)->memberIds(), (QList<qint64>{1, 5}));
}

TEST_F(GroupControllersTest, aGroupsSettingsOpenWithItsNameAndPictureAndARemovedPictureIsSentEmpty) {
    ChatManager::defaultManager().parseChat(teamJson());
    GroupSettingsController settings;
    QSignalSpy saved(&settings, &GroupScreenController::saved);
    settings.setChatRecord(QVariant::fromValue(ChatManager::defaultManager().getById(12)));
    EXPECT_EQ(settings.name(), QStringLiteral("Team"));
    // The selection belongs to the settings controller; the reference follows it through the
    // failed and the repeated save.
    ImageSelection &picture = *settings.picture();
    EXPECT_EQ(picture.shownUrl(), QStringLiteral("https://pictures/team.png"));
    EXPECT_TRUE(picture.removable());
    EXPECT_TRUE(settings.canSubmit());

    // Without a name there is no check button, and the send key does nothing.
    settings.setName(QString());
    EXPECT_FALSE(settings.canSubmit());
    settings.submit();
    EXPECT_FALSE(settings.busy());

    settings.setName(QStringLiteral("Core team"));
    // Changes the selection alone. The service hears of it with the next submit(), so the two
    // requests counted below are the two saves.
    picture.remove();
    EXPECT_TRUE(picture.shownUrl().isEmpty());
    EXPECT_FALSE(picture.removable());
    EXPECT_TRUE(picture.imageRemoved());

    server->setAnswer(failed, 403);
    settings.submit();
    waitUntilIdle(settings);
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(settings.errorText(), QStringLiteral("Could not save the changes"));
    EXPECT_EQ(settings.name(), QStringLiteral("Core team"));
    // The mark has to outlive the failure, or the second save would send the new name and leave
    // the picture in place.
    EXPECT_TRUE(picture.imageRemoved());
    EXPECT_TRUE(settings.canSubmit()) << "the check button is offered again";

    QJsonObject renamed = teamJson({userJson(1, "Alice Adler"), userJson(2, "Bruno Berg")}, "Core team");
    // teamJson() puts a picture address into each group, so it is taken out here for the answer to
    // describe a group without one; the stored chat's empty imageURL below depends on it.
    renamed.remove("imageURL");
    server->setAnswer(answerWith("conversation", renamed));
    settings.submit();
    waitUntilIdle(settings);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(settings.errorText().isEmpty());
    ASSERT_EQ(changes().size(), 2u);
    EXPECT_EQ(changes().back().path, "/v3/conversations/12");
    // A removal is an empty imageData with no imageFilename, while a chosen picture sends both.
    // Leaving imageData out would not ask for a removal.
    EXPECT_EQ(sentParams(changes().back()),
              (SentParams{{"name", "Core team"}, {"imageData", ""}, {"markupMode", "none"}}));
    const ChatPtr stored = ChatManager::defaultManager().getById(12);
    EXPECT_EQ(stored->name(), QStringLiteral("Core team"));
    EXPECT_FALSE(stored->imageURL().has_value());
}

// The group's picture removed, another chosen, the dialog opened again and cancelled: saving sends
// the picture on screen, and does not delete the group's.
TEST_F(GroupControllersTest, aCancelledDialogAfterARemovalStillSavesThePictureOnScreen) {
    ChatManager::defaultManager().parseChat(teamJson());
    GroupSettingsController settings;
    settings.setChatRecord(QVariant::fromValue(ChatManager::defaultManager().getById(12)));
    ImageSelection &picture = *settings.picture();
    picture.remove();
    QByteArray bytes;
    choose(picture, {pictureFile(QStringLiteral("new-badge.png"), Qt::green, &bytes)});
    // An empty list stands for the cancelled dialog. It is passed straight to the handler, so no
    // dialog has to open.
    awaitTask(picture.files()._onFileSelectionSuccess({}));
    EXPECT_EQ(picture.chosenImage(), bytes);

    server->setAnswer(answerWith("conversation", teamJson()));
    settings.submit();
    waitUntilIdle(settings);
    ASSERT_EQ(changes().size(), 1u);
    // The earlier remove() must not win over the later choice: imageData carries the new file in
    // Base64 instead of being empty. The name goes along although it was not changed.
    EXPECT_EQ(sentParams(changes().back()), (SentParams{{"name", "Team"},
                                                        {"imageFilename", "new-badge.png"},
                                                        {"imageData", bytes.toBase64().toStdString()},
                                                        {"markupMode", "none"}}));
}

TEST_F(GroupControllersTest, creatingAGroupSendsMembersNameAndPictureAndShowsProgressUntilTheAnswer) {
    GroupSettingsController settings;
    QSignalSpy created(&settings, &GroupSettingsController::groupCreated);
    settings.setUsers(QVariant::fromValue(UserList{user(2, "Bruno Berg"), user(5, "Carla Cruz")}));
    EXPECT_TRUE(settings.isNewGroup());
    // Members alone are not enough: a new group needs a name too before it can be submitted.
    EXPECT_FALSE(settings.canSubmit());
    settings.setName(QStringLiteral("Launch"));
    QByteArray bytes;
    choose(*settings.picture(), {pictureFile(QStringLiteral("badge.png"), Qt::red, &bytes)});
    EXPECT_EQ(settings.picture()->chosenImage(), bytes);

    // A failed creation keeps the screen with its input and says so.
    server->setAnswer(failed, 403);
    settings.submit();
    waitUntilIdle(settings);
    EXPECT_EQ(created.size(), 0);
    EXPECT_EQ(settings.errorText(), QStringLiteral("Could not create the group"));
    EXPECT_EQ(settings.name(), QStringLiteral("Launch"));
    EXPECT_EQ(settings.picture()->chosenImage(), bytes);
    // The file stays selected along with its bytes, so the retry below sends the picture without
    // its being chosen again.
    EXPECT_TRUE(settings.picture()->files().hasSelectedFiles());

    QJsonObject launch = chatJson(40, "Launch", true, 200);
    launch.insert("imageURL", "https://pictures/launch.png");
    server->setAnswer(answerWith("conversation", launch));
    // Must come before submit(), or the answer could arrive before the busy state is looked at.
    server->holdAnswers();
    settings.submit();
    // Two requests: the failed creation and this one, which has now reached the server and waits
    // for its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes().size() == 2; }, 10000));
    // Gives a busy state that ended too early, say on sending instead of on the answer, time to
    // show itself.
    QTest::qWait(100);
    EXPECT_TRUE(settings.busy()) << "the progress ring stands in for the button until the answer";
    EXPECT_FALSE(settings.canSubmit());
    server->releaseAnswers();
    // wait() looks for a signal emitted after it is called, so nothing that processes events may
    // stand between the release and this line.
    ASSERT_TRUE(created.wait(10000));
    EXPECT_EQ(created.at(0).at(0).toDouble(), 40);
    EXPECT_EQ(created.at(0).at(1).value<ChatPtr>()->name(), QStringLiteral("Launch"));
    EXPECT_FALSE(settings.busy());
    EXPECT_TRUE(settings.errorText().isEmpty());
    EXPECT_TRUE(ChatManager::defaultManager().getById(40));

    EXPECT_EQ(changes().back().path, "/v3/conversations");
    // Users 2 and 5 were handed in; the creation itself adds 1 after them, as userIDs[2].
    EXPECT_EQ(sentParams(changes().back()), (SentParams{{"type", "1"},
                                                        {"userIDs[0]", "2"},
                                                        {"userIDs[1]", "5"},
                                                        {"userIDs[2]", "1"},
                                                        {"name", "Launch"},
                                                        {"imageFilename", "badge.png"},
                                                        {"imageData", bytes.toBase64().toStdString()},
                                                        {"markupMode", "none"}}));
}

TEST_F(GroupControllersTest, thePictureShownFollowsChoosingRemovingAndACancelledDialog) {
    // Used on its own here, without a settings controller or any request, so these are the
    // selection's own rules.
    ImageSelection picture;
    EXPECT_FALSE(picture.removable()) << "a group without a picture: the placeholder only";
    EXPECT_TRUE(picture.shownUrl().isEmpty());

    QByteArray first;
    choose(picture, {pictureFile(QStringLiteral("a.png"), Qt::red, &first),
                     pictureFile(QStringLiteral("b.png"), Qt::blue)});
    EXPECT_EQ(picture.chosenImage(), first) << "of several files the first is shown";
    EXPECT_EQ(picture.files().selectedFiles().size(), 2);
    EXPECT_TRUE(picture.removable());

    // A cancelled dialog keeps the choice: the picture in view is still the one selected.
    awaitTask(picture.files()._onFileSelectionSuccess({}));
    EXPECT_EQ(picture.files().getSelectedFilenames(), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(picture.chosenImage(), first);
    EXPECT_TRUE(picture.removable());

    picture.remove();
    EXPECT_FALSE(picture.hasChosenImage());
    EXPECT_FALSE(picture.removable());
    // Set even though there was no group picture to begin with: remove() marks the removal whether
    // it drops a chosen file or a group's picture.
    EXPECT_TRUE(picture.imageRemoved());

    // A group's picture: shown until removed, and not again after another choice.
    ImageSelection grouped;
    grouped.setCurrentUrl(QStringLiteral("https://pictures/team.png"));
    EXPECT_EQ(grouped.shownUrl(), QStringLiteral("https://pictures/team.png"));
    grouped.remove();
    EXPECT_TRUE(grouped.shownUrl().isEmpty());
    choose(grouped, {pictureFile(QStringLiteral("c.png"), Qt::green)});
    EXPECT_TRUE(grouped.hasChosenImage());
    // Drops the chosen c.png. The address from setCurrentUrl() must not come back into view,
    // because the first remove() already took it away.
    grouped.remove();
    EXPECT_TRUE(grouped.shownUrl().isEmpty());
    EXPECT_FALSE(grouped.removable());
}

} // namespace
