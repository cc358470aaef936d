/*
 * Checks what the new-chat controller lists, sends and signals while a recording server gives
 * prepared answers. A test sets the next answer first, then searches or activates a row, and
 * afterwards reads the rows, the caught signals and the recorded requests. The server keeps giving
 * the answer it was last handed, so the order of setAnswer() and the action matters. Activating a
 * person ends in a chat, either one the service returned or a new one with id 0, while the group
 * row only asks for the next screen.
 */
#include "../../unit/EntityManagers/ChatStoresFixture.h"
#include "../Conversation/ConversationFixture.h"

#include "ChatController.h"
#include "CreateChatController.h"
#include "Entities/ListAction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps the users in the success envelope, status code 0, that the prepared answers here share.
std::string usersAnswer(const QJsonArray &users) {
    const QJsonObject answer{{"status", QJsonObject{{"code", 0}}}, {"users", users}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

// The id is built into the picture's address, so a later check can tell whose picture a chat took
// over.
QJsonObject userJson(qint64 id, const char *name) {
    return QJsonObject{
        {"id", id}, {"displayName", name}, {"imageURL", QStringLiteral("https://pictures/%1.png").arg(id)}};
}

// The new-chat screen's controller against the recording server: Alice signed in, Bruno known.
class CreateChatControllerTest : public ConversationTest {
protected:
    CreateChatController controller;
    // Watches the row model through the whole test and aborts on a broken model rule, such as rows
    // changing without the matching signals. It is declared after the controller because it needs
    // the controller's rows when it is built.
    QAbstractItemModelTester tester{controller.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    QStringList rowTexts() const {
        QStringList texts;
        for (int row = 0; row < controller.rows()->rowCount(); ++row) {
            texts.append(controller.rows()->entityAt(row)->mainText());
        }
        return texts;
    }
    // Counts user searches among all requests recorded so far, so a test compares the count before
    // and after a step.
    int searchesSent() const {
        int count = 0;
        for (const auto &request : server->received()) {
            count += request.path == "/v3/users" ? 1 : 0;
        }
        return count;
    }
    // Returns once no search is pending. The server's answer has to be set before this call, and
    // the wait only works because a new search counts as pending as soon as the text is set.
    void searchFor(const QString &text) {
        controller.setSearchText(text);
        ASSERT_TRUE(QTest::qWaitFor([this] { return controller.search().pending() == 0; }, 10000));
    }
};

TEST_F(CreateChatControllerTest, anEmptySearchOffersTheNewGroupRowWithoutAskingTheService) {
    ASSERT_EQ(controller.rows()->rowCount(), 1);
    const auto action = std::dynamic_pointer_cast<ListAction>(controller.rows()->entityAt(0));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->mainText(), QStringLiteral("New group"));
    EXPECT_EQ(action->icon(), QStringLiteral("people"));

    server->setAnswer(usersAnswer({userJson(5, "Carla Cruz"), userJson(6, "Carl Deng")}));
    searchFor(QStringLiteral("car"));
    EXPECT_EQ(rowTexts(), (QStringList{"Carla Cruz", "Carl Deng"}));
    EXPECT_EQ(sentParams(server->received().back()),
              (SentParams{{"search", "car"}, {"limit", "50"}, {"markupMode", "none"}}));
    EXPECT_EQ(UserManager::defaultManager().getById(5), nullptr) << "search results are not kept";

    server->setAnswer(usersAnswer({}));
    searchFor(QStringLiteral("carx"));
    EXPECT_TRUE(rowTexts().isEmpty()) << "nobody found: an empty list";

    // Clearing the text must bring the group row back at once and leave the number of searches
    // unchanged; there is no wait in between.
    const int sent = searchesSent();
    controller.setSearchText(QString());
    EXPECT_EQ(rowTexts(), QStringList{"New group"});
    EXPECT_EQ(searchesSent(), sent);
}

TEST_F(CreateChatControllerTest, thePersonsDirectChatIsOpenedOrANewUnsavedOne) {
    QSignalSpy chosen(&controller, &CreateChatController::chatChosen);
    server->setAnswer(usersAnswer({userJson(2, "Bruno Berg"), userJson(5, "Carla Cruz")}));
    searchFor(QStringLiteral("r"));
    // The rows keep the order of the answer: Bruno is row 0 and Carla row 1. Both activations
    // below rely on that, and on the rows staying after the first one.
    ASSERT_EQ(controller.rows()->rowCount(), 2);

    // Bruno has a direct chat with Alice already.
    QJsonObject existing = chatJson(31, "Bruno Berg", false, 100);
    server->setAnswer(
        QJsonDocument(QJsonObject{{"status", QJsonObject{{"code", 0}}}, {"conversation", existing}})
            .toJson(QJsonDocument::Compact)
            .toStdString());
    controller.rows()->activate(0);
    ASSERT_TRUE(chosen.wait(10000));
    EXPECT_EQ(chosen.at(0).at(0).toDouble(), 31);
    EXPECT_EQ(chosen.at(0).at(1).value<ChatPtr>()->id(), 31);
    EXPECT_EQ(server->received().back().path, "/v3/conversations/check");

    // Carla has none: a chat the service does not know yet, and Carla joins the directory.
    server->setAnswer(R"({"status":{"code":0}})");
    // A success without a "conversation" is how the service says there is no direct chat, so the
    // controller has to build one itself.
    controller.rows()->activate(1);
    ASSERT_TRUE(chosen.wait(10000));
    EXPECT_EQ(chosen.at(1).at(0).toDouble(), 0);
    const ChatPtr unsaved = chosen.at(1).at(1).value<ChatPtr>();
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->id(), 0);
    EXPECT_FALSE(unsaved->isGroup());
    EXPECT_EQ(unsaved->name(), QStringLiteral("Carla Cruz"));
    EXPECT_EQ(unsaved->imageURL(), QStringLiteral("https://pictures/5.png"));
    // Id 1 is Alice, who is signed in, and 5 is Carla; a new direct chat already holds both
    // members before it is saved.
    EXPECT_EQ(unsaved->memberIds(), (QList<qint64>{1, 5}));
    ASSERT_TRUE(UserManager::defaultManager().getById(5));
    EXPECT_EQ(unsaved->getOtherUser()->id(), 5);
}

TEST_F(CreateChatControllerTest, theNewGroupRowAsksForTheMemberScreen) {
    QSignalSpy newGroup(&controller, &CreateChatController::newGroupChosen);
    QSignalSpy chosen(&controller, &CreateChatController::chatChosen);
    // With no search text the only row is "New group", so row 0 is the action and not a person.
    controller.rows()->activate(0);
    EXPECT_EQ(newGroup.size(), 1);
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_TRUE(server->received().empty());
}

} // namespace
