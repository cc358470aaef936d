/*
 * Checks how an Event reads the service's JSON, which bad values it tolerates and which make it
 * throw a JsonParseError with the key. Events are built straight from fixture elements, without
 * handing their creator to the UserManager, so the tests can see that reading alone stores no
 * user. The status table links the user's answer to the badge and to removal.
 */
#include "EntityFixtures.h"

#include "Entities/Event.h"
#include "Json/JsonParseError.h"

namespace {

const QString events = QStringLiteral("events.json");
const QString listKey = QStringLiteral("events");

Event fixtureEvent(qint64 id) {
    return Event(fixtureElement(events, listKey, id));
}

class EventRecord : public EntityTest {};

TEST_F(EventRecord, ReadsAServiceEvent) {
    // Not const, because takeEmbeddedUsers() changes the event.
    Event event = fixtureEvent(301);
    EXPECT_EQ(event.id(), 301);
    EXPECT_EQ(event.title(), QStringLiteral("Sprint review"));
    EXPECT_EQ(event.location(), QStringLiteral("Room 4.12"));
    EXPECT_EQ(event.startTimestamp(), 1765872000);
    EXPECT_EQ(event.endTimestamp(), 1765875600);
    EXPECT_EQ(event.startDate(), QDateTime::fromSecsSinceEpoch(1765872000));
    EXPECT_EQ(event.endDate(), QDateTime::fromSecsSinceEpoch(1765875600));
    EXPECT_EQ(event.creatorId(), 3);
    EXPECT_EQ(event.creatorImageURL(), QStringLiteral("/images/users/3.png"));
    // The creator is handed on to the store that reads the event, not stored by the event.
    EXPECT_EQ(UserManager::defaultManager().getById(3), nullptr);
    const QList<UserPtr> creator = event.takeEmbeddedUsers();
    ASSERT_EQ(creator.size(), 1);
    EXPECT_EQ(creator.at(0)->displayName(), QStringLiteral("Clara Christ"));
    EXPECT_EQ(event.userStatus(), 1);

    EXPECT_EQ(event.mainText(), QStringLiteral("Sprint review"));
    EXPECT_EQ(event.subText(), QStringLiteral("Room 4.12"));
    EXPECT_EQ(event.mainTime(), event.startDate());
    EXPECT_EQ(event.sortTimestamp(), 1765872000);
    // The picture is the creator's, while the text beside it is the event's own title.
    EXPECT_EQ(event.thumbnailUrl(), QStringLiteral("/images/users/3.png"));
    EXPECT_EQ(event.thumbnailText(), QStringLiteral("Sprint review"));
    EXPECT_EQ(event.messageId(), 5001);
    EXPECT_FALSE(event.badgeUnimportant());
}

TEST_F(EventRecord, WithoutEndOrMessageThoseStayUnset) {
    const Event party = fixtureEvent(302);
    EXPECT_EQ(party.endTimestamp(), std::nullopt);
    EXPECT_EQ(party.endDate(), std::nullopt);
    EXPECT_EQ(party.location(), std::nullopt);
    EXPECT_EQ(party.messageId(), std::nullopt); // message id 0
    EXPECT_EQ(party.creatorImageURL(), std::nullopt);
    EXPECT_EQ(party.creatorId(), 4);

    const Event dentist = fixtureEvent(303); // an end that is not a number counts as none
    EXPECT_EQ(dentist.endDate(), std::nullopt);
}

TEST_F(EventRecord, UnreadableCreatorLeavesCreatorUnsetAndKeepsTheEvent) {
    // The creator's picture is lost along with the id, so the thumbnail is unset too, but reading
    // the event must not throw.
    for (qint64 id : {304, 305}) {
        const Event event = fixtureEvent(id);
        EXPECT_EQ(event.creatorId(), std::nullopt) << id;
        EXPECT_EQ(event.thumbnailUrl(), std::nullopt) << id;
    }
}

// A fixture event with the status it reads and what follows from that; the badge may be unset or
// set to an empty text, and the two differ.
struct StatusCase {
    qint64 id;
    qint64 userStatus;
    std::optional<QString> badge;
    bool isNew;
    bool isRemoved;
};

class EventStatus : public EntityTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(EventStatus, DecidesBadgeAndRemoval) {
    const StatusCase &c = GetParam();
    const Event event = fixtureEvent(c.id);
    EXPECT_EQ(event.userStatus(), c.userStatus);
    EXPECT_EQ(event.badgeString(), c.badge);
    EXPECT_EQ(event.isNewToUser(), c.isNew);
    EXPECT_EQ(event.isRemoved(), c.isRemoved);
}

// Status 1, as number or text, marks a new event with a badge that is set but has no text. The
// unreadable "x" and null both read as 0, which gives no badge, and 6 marks the event as removed.
INSTANTIATE_TEST_SUITE_P(Fixture, EventStatus,
                         ::testing::Values(StatusCase{301, 1, QString(), true, false},     // 1
                                           StatusCase{302, 1, QString(), true, false},     // "1"
                                           StatusCase{303, 0, std::nullopt, false, false}, // "x"
                                           StatusCase{304, 6, std::nullopt, false, true},
                                           StatusCase{305, 0, std::nullopt, false, false})); // null

TEST_F(EventRecord, ADefaultEventIsEmpty) {
    const Event event;
    EXPECT_EQ(event.id(), 0);
    EXPECT_EQ(event.title(), QString());
    EXPECT_EQ(event.userStatus(), 0);
}

TEST_F(EventRecord, MalformedEventsFailAndNameTheKey) {
    const QJsonArray list =
        loadEntityFixture(QStringLiteral("events_malformed.json")).value(listKey).toArray();
    // One good event and ten bad ones: the entry at index 1 belongs to the first key, the one at
    // index 10 to the last.
    ASSERT_EQ(list.size(), 11);
    EXPECT_NO_THROW(Event(list.at(0).toObject()));
    // "endTimestamp" is among the failing keys although event 303 is kept with an end that is not
    // a number, so not every bad end is tolerated.
    const char *failingKeys[] = {
        "id",           "id",          "title",         "location", "startTimestamp",
        "endTimestamp", "description", "isAllDayEvent", "message",  "startTimestamp"};
    for (int index = 1; index < list.size(); ++index) {
        try {
            Event event(list.at(index).toObject());
            // Reached only when the constructor did not throw, which is the failure this loop
            // looks for.
            ADD_FAILURE() << "event " << index << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), QString::fromUtf8(failingKeys[index - 1])) << index;
        }
    }
}

} // namespace
