/*
 * Fixed text tables that the demo seed turns into database records. The people are read by
 * position: the seed creates accounts in this order and stores each new id at the same index, so
 * the feed and calendar code can name a person by number. Everything is constexpr and views string
 * literals, so the tables need no set-up and the views stay valid for the whole run.
 */
#pragma once

#include <array>
#include <string_view>

// The cast and the words of the demo team.
struct DemoPerson {
    std::string_view username;
    std::string_view displayName;
    // A deleted person still gets an account row, but no picture, no last-online time and no
    // printed login.
    bool accountDeleted;
};

// The order is a contract: DemoSeed pairs index i with entry i of its last-seen table, and
// DemoFeed addresses people as 0 to 9. Inserting someone in the middle would shift the authors of
// all later posts and events. The deleted account sits at index 10, just past the range the feed
// uses.
inline constexpr std::array<DemoPerson, 11> kDemoPeople = {{
    {"mira", "Mira Lindqvist", false},
    {"jonas", "Jonas Becker", false},
    {"amara", "Amara Okafor", false},
    {"leon", "Leon Hartmann", false},
    {"sofia", "Sofía Ruiz", false},
    {"kenji", "Kenji Watanabe", false},
    {"elena", "Elena Petrova", false},
    {"noah", "Noah Fischer", false},
    {"priya", "Priya Raman", false},
    {"tomas", "Tomáš Novák", false},
    {"greta", "Greta Holm", true},
}};

// The size is written out, so a surplus line fails to compile, while a missing one leaves an empty
// view at the end.
inline constexpr std::array<std::string_view, 48> kDemoLines = {
    "Morning! Did anyone look at the build from last night?",
    "Yes, it is green again. The flaky test was a timezone issue.",
    "Great, thanks for digging into that.",
    "Can we move the sync to 3 pm? I have a customer call at 2.",
    "3 pm works for me.",
    "Works for me too.",
    "I pushed the new onboarding screens, feedback welcome.",
    "Looks really clean. The second step feels a bit long though.",
    "Agreed, maybe we split it into two.",
    "I'll draft a version with two steps tomorrow.",
    "Who is taking notes in the review today?",
    "I can do it.",
    "The staging server is slow again, is someone running a load test?",
    "That was me, sorry! Done now.",
    "Reminder: the release freeze starts on Thursday.",
    "Do we have the translations back yet?",
    "German is done, the Spanish texts arrive on Monday.",
    "Perfect, I'll merge them as soon as they are in.",
    "Lunch at the Thai place?",
    "Count me in 🍜",
    "I'll join in 10 minutes.",
    "The customer liked the demo a lot.",
    "They asked whether export to CSV is planned.",
    "It is on the roadmap for the next quarter.",
    "Can you send me the slides from yesterday?",
    "Sure, attached below.",
    "Thanks!",
    "I think we should write down the decision in the wiki.",
    "Good idea, I'll create a page.",
    "The new icons are in the shared folder.",
    "Love the colours.",
    "Could we try a slightly darker blue for the header?",
    "Let me check the contrast ratio first.",
    "4.8:1, so we are fine for accessibility.",
    "Is the meeting room booked for Friday?",
    "Booked, room 3.14 from 10 to 12.",
    "Who wants to pair on the sync bug this afternoon?",
    "Me! I've seen something similar before.",
    "Happy Friday everyone 🎉",
    "Have a nice weekend!",
    "Quick question: which branch is the hotfix on?",
    "release/2.4, cherry-picked onto main afterwards.",
    "I've updated the ticket with the steps to reproduce.",
    "Nice, that makes it much easier.",
    "Please review my pull request when you have a minute.",
    "Approved with two small comments.",
    "The invoice for the conference tickets is in my inbox, forwarding it.",
    "See you all tomorrow!",
};

// Each entry is a UTF-8 string of several bytes, and the heart is two code points, so a reaction
// needs a string, not one character.
inline constexpr std::array<std::string_view, 5> kDemoReactions = {"👍", "❤️", "😂", "🎉", "👀"};
