/*
 * Checks the texts a list row shows: the initials that stand in for a picture, the line below the
 * name, the date, the "until" text and the muted flag. Entities are built from JSON by the shared
 * fixtures and handed to ListItemTexts, with expected strings in English and German. The results
 * also depend on process-wide state: the installed language, the user directory, the drafts held
 * by MessageManager and the clock. The fixture therefore puts these into a known state before each
 * of its tests. A draft meets its row only through the chat id, so both use the same chatId.
 */
#include "ListItemTexts.h"
#include "ListRowFixtures.h"

#include "Entities/ListAction.h"
#include "EntityManagers/MessageManager.h"
#include "Platform/PlatformOverride.h"

#include <gtest/gtest.h>

namespace {

struct InitialsCase {
    const char *name;
    const char *initials;
};

TEST(ListItemTexts, initialsOfNames) {
    // The table fixes the rule: the first letter or digit of each of the first two words, in upper
    // case. Only white space splits words, so "jean-luc" counts as one and gives "J". Symbols
    // ahead of a letter are skipped ("😀Zoe" gives "Z"). A name made of symbols alone gives an
    // empty text, while an empty name gives "-".
    const InitialsCase cases[] = {
        {"Anna Maria Schmidt", "AM"},
        {"anna", "A"},
        {"  jean-luc   picard  ", "JP"},
        {"O'Brien", "O"},
        {"42 Street", "4S"},
        {"élodie ñuñez", "ÉÑ"},
        {"٣ دانيال", "٣د"},                  // Arabic-Indic digit and an Arabic letter
        {"\t\nbea\u2003 \u00a0 cruz", "BC"}, // tabs, em space and no-break space are white space
        {"𝒜lpha omega", "𝒜O"},               // a letter outside the basic plane stays whole
        {"!!! ???", ""},
        {"😀 🎉", ""},
        {"😀Zoe", "Z"},
        {"", "-"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ListItemTexts::_getImageText(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
    }
}

TEST(ListItemTexts, firstCharacterKeepsSurrogatePairsWhole) {
    // "𝒜" takes two UTF-16 units in a QString, so returning just the first unit would hand out
    // half a character. The expected result here has length 2, against length 1 for "a".
    EXPECT_EQ(ListItemTexts::_firstCharacter(QString::fromUtf8("𝒜b")), QString::fromUtf8("𝒜"));
    EXPECT_EQ(ListItemTexts::_firstCharacter(QStringLiteral("ab")), QStringLiteral("a"));
    EXPECT_EQ(ListItemTexts::_firstCharacter(QString()), QString());
}

class ListSubLineTest : public ::testing::Test {
protected:
    // Drafts sit in a shared manager and outlive a test, so the draft is cleared here as well as
    // in TearDown. Without that, a leftover draft would replace the expected line of the next
    // test.
    void SetUp() override {
        useLanguage(QStringLiteral("en_US"));
        signInAlice();
        MessageManager::defaultManager().setMessageDraft(chatId, std::nullopt);
    }
    // Several tests end in German. The language is process-wide, so it goes back to English for
    // the tests that follow, including those outside this fixture.
    void TearDown() override {
        MessageManager::defaultManager().setMessageDraft(chatId, std::nullopt);
        useLanguage(QStringLiteral("en_US"));
    }

    // Names what the built chat has as its newest content. Both reaction values keep the plain
    // message and add a reaction to it, added and removed turn the message into an action, and
    // none leaves the chat without a last message.
    enum class Latest { none, message, added, removed, reactionByBruno, reactionByStranger };

    static Chat chat(bool group, Latest latest) {
        QJsonObject json = chatJson(chatId, "Falcon", group, localSeconds(2025, 12, 15, 9, 0));
        const qint64 sent = localSeconds(2025, 12, 15, 9, 0);
        QJsonObject message = messageJson(900, "See you at ten", sent);
        // The reaction is sent 60 seconds after the message and refers to it by id 900, so it is
        // the newer of the two.
        QJsonObject reaction = messageJson(901, "👍", sent + 60, 2);
        reaction.insert("replyToID", 900);
        switch (latest) {
        case Latest::none:
            // Returns before lastMessage is inserted, so the key is absent rather than empty.
            return Chat(json);
        case Latest::message:
            break;
        case Latest::added:
            message.insert("action", QJsonObject{{"add", "Clara Christ"}});
            break;
        case Latest::removed:
            message.insert("action", QJsonObject{{"remove", "Clara Christ"}});
            break;
        case Latest::reactionByBruno:
            json.insert("lastReaction", reaction);
            break;
        case Latest::reactionByStranger:
            // Replaces the sender id 2 that messageJson filled in. Id 99 belongs neither to the
            // chat's members nor to the users entered by signInAlice.
            reaction.insert("senderID", 99);
            json.insert("lastReaction", reaction);
            break;
        }
        json.insert("lastMessage", message);
        return Chat(json);
    }

    static constexpr qint64 chatId = 41;
    // As a member it is in place before SetUp runs and stays for the whole test, so "today" is the
    // same day in each check.
    PlatformOverride<Clock> clock{std::make_unique<ListRowClock>()};
};

TEST_F(ListSubLineTest, chatsInEnglishAndGerman) {
    struct Case {
        const char *name;
        bool group;
        Latest latest;
        const char *draft;
        ListSubLine english;
        ListSubLine german;
    };
    // The rows fix the precedence: a draft wins over a reaction, and a reaction wins over the
    // message it refers to. A chat without messages has a line of its own only if it is a group.
    // The flag is true for drafts, events in the group and reactions, and false for plain message
    // text. With an unknown sender the name is empty, so the expected text starts with a space.
    const Case cases[] = {
        {"draft beats newer messages",
         false,
         Latest::reactionByBruno,
         "half written",
         {"Draft: half written", true},
         {"Entwurf: half written", true}},
        {"new group",
         true,
         Latest::none,
         "",
         {"The group was created", true},
         {"Die Gruppe wurde erstellt", true}},
        {"direct chat without messages", false, Latest::none, "", {"", false}, {"", false}},
        {"member added",
         true,
         Latest::added,
         "",
         {"Clara Christ was added to the group", true},
         {"Clara Christ wurde zur Gruppe hinzugefügt", true}},
        {"member removed",
         true,
         Latest::removed,
         "",
         {"Clara Christ was removed from the group", true},
         {"Clara Christ wurde aus der Gruppe entfernt", true}},
        {"reaction",
         false,
         Latest::reactionByBruno,
         "",
         {"Bruno Berg has reacted with 👍", true},
         {"Bruno Berg hat mit 👍 reagiert", true}},
        {"reaction by a user the directory lacks",
         false,
         Latest::reactionByStranger,
         "",
         {" has reacted with 👍", true},
         {" hat mit 👍 reagiert", true}},
        {"plain message", false, Latest::message, "", {"See you at ten", false}, {"See you at ten", false}},
    };
    for (const Case &c : cases) {
        // The row is built once, before the language changes. Both languages are thus read from
        // the same object, which works only if subLine composes the text at the time of the call.
        const Chat row = chat(c.group, c.latest);
        // Replaces the draft of the previous case. Cases without a draft store an empty string
        // here, not std::nullopt, so they also check that an empty draft counts as none.
        MessageManager::defaultManager().setMessageDraft(chatId, QString::fromUtf8(c.draft));
        useLanguage(QStringLiteral("en_US"));
        const ListSubLine english = ListItemTexts::subLine(row);
        useLanguage(QStringLiteral("de_DE"));
        const ListSubLine german = ListItemTexts::subLine(row);
        EXPECT_EQ(english.text, c.english.text) << c.name;
        EXPECT_EQ(english.special, c.english.special) << c.name;
        EXPECT_EQ(german.text, c.german.text) << c.name;
        EXPECT_EQ(german.special, c.german.special) << c.name;
    }
}

TEST_F(ListSubLineTest, clearingTheDraftBringsBackTheLatestContent) {
    // The same row serves both checks. The draft is not part of the Chat object, so setting or
    // clearing it must show without rebuilding the row.
    const Chat row = chat(false, Latest::message);
    MessageManager::defaultManager().setMessageDraft(chatId, QStringLiteral("later"));
    EXPECT_EQ(ListItemTexts::subLine(row), (ListSubLine{QStringLiteral("Draft: later"), true}));
    MessageManager::defaultManager().setMessageDraft(chatId, std::nullopt);
    EXPECT_EQ(ListItemTexts::subLine(row), (ListSubLine{QStringLiteral("See you at ten"), false}));
}

TEST_F(ListSubLineTest, usersShowWhenTheyWereLastOnline) {
    // Measured against the clock's 15 December 2025, 10:00: a time on the same day shows as time
    // only, one in the year before as month and year. A user without the timestamp gets the
    // default, empty line.
    const User seenToday(QJsonObject{
        {"id", 5}, {"displayName", "Eva"}, {"lastOnlineTimestamp", localSeconds(2025, 12, 15, 9, 5)}});
    const User seenLastYear(QJsonObject{
        {"id", 6}, {"displayName", "Finn"}, {"lastOnlineTimestamp", localSeconds(2024, 12, 31, 23, 0)}});
    const User neverSeen(QJsonObject{{"id", 7}, {"displayName", "Gus"}});

    EXPECT_EQ(ListItemTexts::subLine(seenToday), (ListSubLine{enTime("last online: 9:05_AM"), false}));
    EXPECT_EQ(ListItemTexts::subLine(seenLastYear).text, QStringLiteral("last online: Dec 2024"));
    EXPECT_EQ(ListItemTexts::subLine(neverSeen), ListSubLine{});
    useLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(ListItemTexts::subLine(seenToday).text, QStringLiteral("zuletzt online: 09:05"));
}

TEST_F(ListSubLineTest, otherEntitiesShowTheirOwnSubText) {
    const Event event(eventJson(3, "Review", localSeconds(2025, 12, 15, 17, 0)));
    // "Room 4" is the location that eventJson gives to every event.
    EXPECT_EQ(ListItemTexts::subLine(event), (ListSubLine{QStringLiteral("Room 4"), false}));
    const ListAction action(1, QStringLiteral("New group"), QStringLiteral("people"));
    EXPECT_EQ(ListItemTexts::subLine(action), ListSubLine{});
}

TEST_F(ListSubLineTest, datesAndEventEnds) {
    const qint64 start = localSeconds(2025, 12, 15, 17, 0);
    struct Case {
        const char *name;
        std::optional<qint64> end;
        QString until;
    };
    // An end one hour after the start shows its time only, while an end on 16 December carries its
    // day as well.
    const Case cases[] = {
        {"same day", localSeconds(2025, 12, 15, 18, 0), enTime("until 6:00_PM")},
        {"next day", localSeconds(2025, 12, 16, 9, 0), enTime("until Dec 16, 9:00_AM")},
        {"same day a year later", localSeconds(2026, 12, 15, 9, 0), enTime("until 9:00_AM")},
        {"no end", std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        // For the case without an end eventJson leaves the key out, and untilText has to answer
        // with an empty string.
        const Event event(eventJson(3, "Review", start, c.end));
        EXPECT_EQ(ListItemTexts::untilText(event), c.until) << c.name;
        // The start always shows with its day, even today.
        EXPECT_EQ(ListItemTexts::dateText(event), enTime("Dec 15, 5:00_PM")) << c.name;
    }
    const Chat today = chat(false, Latest::message);
    // A chat from today shows its time alone, unlike the event above, whose start keeps its day.
    // Chats have no end, and a user has neither date nor end, so these texts stay empty.
    EXPECT_EQ(ListItemTexts::dateText(today), enTime("9:00_AM"));
    EXPECT_EQ(ListItemTexts::untilText(today), QString());
    const User user(QJsonObject{{"id", 5}, {"displayName", "Eva"}});
    EXPECT_EQ(ListItemTexts::dateText(user), QString());

    useLanguage(QStringLiteral("de_DE"));
    const Event nextDay(eventJson(3, "Review", start, localSeconds(2025, 12, 16, 9, 0)));
    EXPECT_EQ(ListItemTexts::untilText(nextDay), QStringLiteral("bis 16. Dez., 09:00"));
}

TEST_F(ListSubLineTest, onlyChatsWithNotificationsOffAreMuted) {
    // Status 2 is what makes this chat muted. chatJson writes no status, so the second check
    // covers a chat that lacks the key, and the third an entity that is no chat.
    QJsonObject muted = chatJson(50, "Quiet", true, 1);
    muted.insert("notificationStatus", 2);
    EXPECT_TRUE(ListItemTexts::isMuted(Chat(muted)));
    EXPECT_FALSE(ListItemTexts::isMuted(chat(true, Latest::none)));
    EXPECT_FALSE(ListItemTexts::isMuted(Event(eventJson(3, "Review", 1))));
}

} // namespace
