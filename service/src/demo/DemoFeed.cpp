/*
 * Writes the feed and calendar part of the demo data through FeedWriter, inside the transaction
 * that the shared DemoWorld carries; the commit is left to the caller. DemoFeed::seed runs three
 * steps: posts for user 0, posts for users 1 to 9, then calendar events. People are given as
 * indexes into the world's user list, so at least ten users must have been created before. Times
 * come from the world's DemoTimeline and are therefore relative to the moment of seeding.
 */
#include "api/FeedWriter.h"
#include "demo/DemoWorld.h"
#include "storage/EventStore.h"

#include <string>
#include <vector>

namespace {

constexpr int64_t kWebsite = 501;
constexpr int64_t kMobileApp = 502;
constexpr int64_t kHiring = 503;

// One post to user 0 as plain data. The brace lists below fill the fields by position, so adding
// or moving a field means checking each list. `creator` is an index into the world's users, not a
// database id.
struct PostPlan {
    size_t creator;
    std::string subject;
    std::string text;
    int64_t time;
    int64_t status;
    int64_t project;
    // Becomes the post's taskTitle; `{}` makes a post without a task.
    std::optional<std::string> task;
};

void seedFirstUsersFeed(DemoWorld &world) {
    FeedWriter writer(world.tx);
    const DemoTimeline &t = world.time;
    // Turns a plan into a stored post and returns its id, which the caller can pass back as
    // `thread` to attach answers. Without that argument threadId stays empty.
    const auto post = [&](const PostPlan &plan, std::optional<int64_t> thread = std::nullopt) {
        FeedWriter::Post p;
        // An index beyond the user list throws here, because user() uses at(), so a wrong index
        // ends the seed before its commit.
        p.creatorId = world.user(plan.creator);
        p.recipients = {world.user(0)};
        p.subject = plan.subject;
        p.text = plan.text;
        p.time = plan.time;
        p.status = plan.status;
        p.projectId = plan.project;
        p.taskTitle = plan.task;
        p.threadId = thread;
        return writer.post(p);
    };

    // A thread with three unread answers of today: they group under one row.
    const int64_t sprint = post({1,
                                 "Sprint 14 goals",
                                 "Goals for the next two weeks are in the project plan.",
                                 t.daysAgo(12, 9, 30),
                                 1,
                                 kMobileApp,
                                 {}});
    // The answers need the id in `sprint`, so the first post has to be written before them. Their
    // times depend on the hour of seeding: at 02:00, 200 and 120 minutes ago are both raised to
    // 00:01, while 35 minutes ago gives 01:25.
    post({2,
          "Re: Sprint 14 goals",
          "Added the accessibility review as a stretch goal.",
          t.today(200),
          0,
          kMobileApp,
          {}},
         sprint);
    post({3, "Re: Sprint 14 goals", "Backend tasks are estimated now.", t.today(120), 0, kMobileApp, {}},
         sprint);
    post({5,
          "Re: Sprint 14 goals",
          "The release date moves to Thursday, see the calendar.",
          t.today(35),
          0,
          kMobileApp,
          {}},
         sprint);

    // Another small group of two.
    const int64_t landing = post({4,
                                  "New landing page",
                                  "First version of the landing page is on staging.",
                                  t.daysAgo(3, 11, 0),
                                  1,
                                  kWebsite,
                                  {}});
    // One answer is from yesterday and the next from today, so this thread spans two days, unlike
    // the answers above.
    post({6,
          "Re: New landing page",
          "The hero picture loads slowly on mobile.",
          t.daysAgo(1, 16, 20),
          0,
          kWebsite,
          {}},
         landing);
    post({4, "Re: New landing page", "Fixed: the picture is compressed now.", t.today(90), 0, kWebsite, {}},
         landing);

    // Tasks, open and done.
    post({3, "Onboarding copy", "Please check the texts of the new onboarding.", t.daysAgo(2, 10, 15), 0,
          kMobileApp, "Review the onboarding copy"});
    post({1, "Customer demo", "The demo for Nordlicht GmbH is on Friday.", t.today(60), 0, kWebsite,
          "Prepare the customer demo"});
    // Status 1 makes this task and the next one done; the two before have status 0 and are open.
    post({5, "Release notes 2.3", "The release notes need the list of fixed bugs.", t.daysAgo(20, 14, 0), 1,
          kMobileApp, "Update the release notes"});
    // 45 days before 1 January is 17 November of the previous year, whatever the day of seeding.
    post({8, "Offsite venue", "Two venues are left, please pick one.", t.lastYear(45, 10), 1, kHiring,
          "Book the offsite venue"});

    // Single posts over this year and last year, mostly read.
    const std::vector<PostPlan> singles = {
        {7,
         "Interview feedback",
         "Feedback for the frontend candidate is in the hiring board.",
         t.daysAgo(6, 15, 0),
         1,
         kHiring,
         {}},
        {9,
         "Server maintenance",
         "The staging server restarts on Saturday at 8:00.",
         t.daysAgo(9, 8, 45),
         1,
         kWebsite,
         {}},
        {2,
         "Analytics report",
         "Monthly numbers: sign-ups are up 12 %.",
         t.daysAgo(30, 9, 0),
         1,
         kWebsite,
         {}},
        {6,
         "Style guide",
         "The style guide has a new section on icons.",
         t.daysAgo(55, 13, 30),
         1,
         kWebsite,
         {}},
        {1, "App store review", "Version 2.2 passed the review.", t.daysAgo(80, 17, 10), 1, kMobileApp, {}},
        {8, "New colleague", "Please welcome Noah to the team!", t.lastYear(20, 9), 1, kHiring, {}},
        {3, "Year in review", "Thanks everyone for a great year.", t.lastYear(10, 16), 1, kWebsite, {}},
        {5,
         "Crash reports",
         "Two new crash reports from the beta, both on older phones.",
         t.today(15),
         0,
         kMobileApp,
         {}},
    };
    // The list is not sorted by time: its last entry, 15 minutes old, is the newest. The daysAgo
    // entries can reach into last year too: seeded on 1 February, 55 days ago is 8 December.
    for (const auto &plan : singles) {
        post(plan);
    }
}

// Gives users 1 to 9 the same three posts: a weekly update, a read post and a task. The bound is
// fixed, so a user at index 10 or above gets none of them.
void seedOtherUsersFeed(DemoWorld &world) {
    FeedWriter writer(world.tx);
    for (size_t user = 1; user < 10; ++user) {
        // User 1 writes the update for the others but would be author and recipient of their own
        // copy, so user 2 writes that one.
        const size_t author = user == 1 ? 2 : 1;
        // The factor spreads the times: user 1 gets the post 37 minutes ago, user 9 93 minutes
        // ago. Status is not set, so the default of FeedWriter::Post applies.
        FeedWriter::Post unread{world.user(author),
                                {world.user(user)},
                                "Weekly update",
                                "The weekly update is online.",
                                world.time.today(30 + static_cast<int>(user) * 7)};
        unread.projectId = kWebsite;
        writer.post(unread);
        // Runs from 5 days ago for user 1 to 13 days ago for user 9.
        FeedWriter::Post read{world.user(0),
                              {world.user(user)},
                              "Planning",
                              "Planning for next quarter has started.",
                              world.time.daysAgo(4 + static_cast<int>(user), 11, 0)};
        read.status = 1;
        read.projectId = kMobileApp;
        writer.post(read);
        FeedWriter::Post task{world.user(0),
                              {world.user(user)},
                              "Time sheets",
                              "Please hand in your time sheets.",
                              world.time.daysAgo(1, 9, 0)};
        task.taskTitle = "Hand in the time sheets";
        task.projectId = kHiring;
        writer.post(task);
    }
}

void seedEvents(DemoWorld &world) {
    FeedWriter writer(world.tx);
    const DemoTimeline &t = world.time;
    // Writes one event with its participants. User 0 is always among them, with `statusOfFirst`; a
    // creator other than user 0 takes part only when also listed in `others`.
    const auto event = [&](size_t creator, std::string title, std::optional<std::string> location,
                           std::optional<int64_t> start, std::optional<int64_t> end, bool allDay,
                           int64_t statusOfFirst, const std::vector<size_t> &others,
                           std::optional<int64_t> messageId = std::nullopt) {
        EventRecord e;
        e.title = std::move(title);
        e.location = std::move(location);
        e.start = start;
        e.end = end;
        e.allDay = allDay;
        e.creatorId = world.user(creator);
        e.messageId = messageId;
        e.changedAt = t.now() - 3600;
        // User 0 is entered here, so `others` must not contain 0, or that user would be listed
        // twice.
        std::vector<std::pair<int64_t, int64_t>> statuses = {{world.user(0), statusOfFirst}};
        for (const size_t other : others) {
            // Creators have accepted their own event, everyone else has yet to answer. For the
            // design critique, created by 4 with others {4, 6, 8}, user 4 is accepted while 6 and
            // 8 are new.
            statuses.emplace_back(world.user(other), other == creator ? eventStatusAccepted : eventStatusNew);
        }
        writer.createEvent(e, statuses);
    };
    // The recipient list is empty because people reach this post through the event that carries
    // its id; canSee in FileRoutes.cpp accepts participants of such an event.
    FeedWriter::Post invitation{world.user(1),
                                {},
                                "Team offsite",
                                "Two days in the mountains: hiking, planning, food.",
                                t.daysAgo(2, 12, 0)};
    // Has to come before the events, as the offsite event stores this id.
    const int64_t offsiteMessage = writer.post(invitation);

    event(1, "Sprint planning", "Room 3.14", t.daysAhead(1, 10), t.daysAhead(1, 11), false,
          eventStatusAccepted, {1, 2, 3, 5});
    event(4, "Design critique", "Studio", t.daysAhead(3, 14), t.daysAhead(3, 15), false, eventStatusNew,
          {4, 6, 8});
    // An all-day event from day 21 to day 23, which matches the two days named in the post.
    event(1, "Team offsite", "Berghaus Alpenblick", t.daysAhead(21, 0), t.daysAhead(23, 0), true,
          eventStatusNew, {1, 2, 3, 4, 5, 6, 7, 8, 9}, offsiteMessage);
    event(1, "1:1 Jonas / Mira", std::nullopt, t.daysAhead(6, 9, 30), t.daysAhead(6, 10), false,
          eventStatusAccepted, {1});
    // Started 30 minutes ago and ends in 90, so an event is in progress at the moment of seeding.
    // The creator is user 0, so no others are needed.
    event(0, "Focus time", std::nullopt, t.now() - 1800, t.now() + 5400, false, eventStatusAccepted, {});
    event(9, "Customer call", "Video call", t.daysAhead(1, 14), t.daysAhead(1, 14, 45), false,
          eventStatusTentative, {9, 1});
    event(5, "Budget sync", "Room 2.01", t.daysAhead(2, 16), t.daysAhead(2, 16, 30), false,
          eventStatusDeclined, {5, 2});
    // Has a start but no end, which covers events with an open end.
    event(6, "Release party", "Rooftop", t.daysAhead(10, 17), std::nullopt, false, eventStatusNew,
          {6, 7, 9, 2});
    // Lies on the day before seeding, so the calendar also holds a past event.
    event(3, "Retrospective", "Room 3.14", t.daysAgo(1, 15, 0), t.daysAgo(1, 16, 0), false,
          eventStatusAccepted, {3, 1, 2});
}

} // namespace

void DemoFeed::seed(DemoWorld &world) {
    seedFirstUsersFeed(world);
    seedOtherUsersFeed(world);
    seedEvents(world);
}
