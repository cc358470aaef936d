#include "demo/DemoContent.h"
#include "demo/DemoFiles.h"
#include "demo/DemoPictures.h"
#include "demo/DemoWorld.h"
#include "storage/ChatStore.h"
#include "storage/MessageStore.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Anchor { today, thisYear, lastYear };

struct Attachment {
    int fromEnd;          // which message carries it, counted back from the newest (0 = newest);
                          // several attachments with the same one go with the same message
    std::string filename; // an image when `imageVariant` is set
    int imageVariant = -1;
};

struct ChatPlan {
    std::string name;
    int64_t type;
    std::vector<size_t> members; // cast indices; the first one created the chat
    Anchor anchor;
    int daysBack; // for thisYear: how many days ago the newest message is
    int messageCount;
    int maxGapDays;     // how far apart the bursts of a chat lie
    int unreadForFirst; // unread (or silent, when muted) messages of the demo's first user
    bool mutedForFirst = false;
    int pictureVariant = -1;
    std::vector<Attachment> attachments;
    std::optional<size_t> addedLater;   // joined with a membership notice half-way through
    std::optional<size_t> removedLater; // left with a membership notice half-way through
    int deletedFromEnd = -1;
    // Messages (counted back from the newest) that quote the message before the one before them,
    // besides the few that every chat has.
    std::vector<int> quotesFromEnd = {};
    // A message (counted back from the newest) that the demo's first user wrote.
    int ownFromEnd = -1;
};

// The first user of the cast is the one ./run signs in with: every chat includes them.
std::vector<ChatPlan> plans() {
    return {
        {"",
         chatTypeDirect,
         {0, 1},
         Anchor::today,
         0,
         26,
         6,
         2,
         false,
         -1,
         {{8, "meeting-notes.txt"}},
         {},
         {},
         12},
        {"", chatTypeDirect, {2, 0}, Anchor::today, 0, 18, 9, 1, false, -1, {{3, "IMG_2041.jpg", 4}}},
        {"", chatTypeDirect, {0, 3}, Anchor::thisYear, 3, 14, 12, 0},
        {"", chatTypeDirect, {4, 0}, Anchor::thisYear, 10, 12, 8, 0, false, -1, {{2, "sketch.png", 7}}},
        {"", chatTypeDirect, {0, 5}, Anchor::today, 0, 10, 5, 0},
        {"", chatTypeDirect, {6, 0}, Anchor::thisYear, 40, 8, 20, 0, false, -1, {{1, "budget-2025.csv"}}},
        {"", chatTypeDirect, {0, 8}, Anchor::lastYear, 0, 10, 10, 0},
        {"", chatTypeDirect, {9, 0}, Anchor::thisYear, 2, 6, 3, 0},
        // Its newest messages show a conversation's range: pictures side by side, a quote, a file,
        // reactions, and the first user's own words.
        {"Product Team",
         chatTypeGroup,
         {0, 1, 2, 3, 4, 5},
         Anchor::today,
         0,
         60,
         30,
         2,
         false,
         1,
         {{1, "whiteboard.jpg", 0},
          {1, "sticky-notes.jpg", 4},
          {1, "sketch-wall.jpg", 7},
          {4, "roadmap.pdf"},
          {17, "mockup-v2.png", 2},
          {40, "team-photo.jpg", 5}},
         {},
         {},
         20,
         {3},
         2},
        {"Design Review",
         chatTypeGroup,
         {4, 0, 6, 8},
         Anchor::today,
         0,
         40,
         25,
         4,
         true,
         3,
         {{0, "colour-study.jpg", 3}, {6, "icons-draft.png", 8}, {22, "moodboard.jpg", 6}}},
        {"Release 2.4", chatTypeGroup, {5, 0, 1, 9}, Anchor::today, 0, 35, 14, 3, false, -1, {}, 7},
        {"", chatTypeGroup, {0, 2, 8}, Anchor::thisYear, 5, 16, 15, 0},
        {"", chatTypeGroup, {3, 0, 7, 6, 9, 5, 1, 8}, Anchor::thisYear, 1, 20, 10, 1, false, -1, {}, {}, 8},
        {"Lunch Crew",
         chatTypeGroup,
         {6, 0, 7, 9, 10},
         Anchor::today,
         0,
         24,
         20,
         0,
         false,
         6,
         {{2, "pad-thai.jpg", 9}}},
        {"Offsite Planning",
         chatTypeGroup,
         {1, 0, 2, 8},
         Anchor::lastYear,
         0,
         30,
         6,
         0,
         false,
         8,
         {{5, "venue.jpg", 1}, {12, "agenda.txt"}}},
    };
}

std::string fileContent(const Attachment &attachment) {
    if (attachment.imageVariant >= 0) {
        if (attachment.filename.ends_with(".png")) {
            return DemoPictures::groupBadgePng(attachment.imageVariant);
        }
        return DemoPictures::landscapeJpeg(attachment.imageVariant);
    }
    if (attachment.filename.ends_with(".csv")) {
        return DemoFiles::budgetCsv();
    }
    if (attachment.filename.ends_with(".pdf")) {
        return DemoFiles::roadmapPdf();
    }
    return DemoFiles::meetingNotes();
}

// Send times, oldest first: bursts of messages minutes apart, the bursts days apart.
std::vector<int64_t> sendTimes(DemoWorld &world, const ChatPlan &plan) {
    int64_t newest = 0;
    switch (plan.anchor) {
    case Anchor::today:
        newest = world.time.today(world.between(2, 50));
        break;
    case Anchor::thisYear:
        newest = world.time.daysAgo(plan.daysBack, world.between(9, 17), world.between(0, 59));
        break;
    case Anchor::lastYear:
        newest = world.time.lastYear(world.between(20, 60), world.between(9, 17));
        break;
    }
    std::vector<int64_t> times{newest};
    for (int i = 1; i < plan.messageCount; ++i) {
        int64_t gap = int64_t{world.between(1, 25)} * 60;
        if (i % 7 == 0) {
            gap = int64_t{world.between(1, std::max(1, plan.maxGapDays))} * 86400 +
                  int64_t{world.between(0, 300)} * 60;
        }
        times.push_back(times.back() - gap);
    }
    std::reverse(times.begin(), times.end());
    return times;
}

size_t pickSender(DemoWorld &world, const ChatPlan &plan, int index, int fromEnd) {
    if (fromEnd == plan.ownFromEnd) {
        return 0;
    }
    std::vector<size_t> candidates;
    for (const size_t member : plan.members) {
        const bool deleted = kDemoPeople[member].accountDeleted;
        // Messages the first user has not read come from others; a deleted account wrote only long ago.
        if ((fromEnd < plan.unreadForFirst && member == 0) || (deleted && fromEnd < plan.messageCount / 2) ||
            (plan.addedLater && member == *plan.addedLater && index < plan.messageCount / 2) ||
            (plan.removedLater && member == *plan.removedLater && index >= plan.messageCount / 2)) {
            continue;
        }
        candidates.push_back(member);
    }
    return candidates[static_cast<size_t>(world.between(0, static_cast<int>(candidates.size()) - 1))];
}

void seedChat(DemoWorld &world, const ChatPlan &plan, size_t planIndex) {
    ChatStore chats(world.tx);
    MessageStore messages(world.tx);
    const auto times = sendTimes(world, plan);
    std::optional<std::string> picture;
    if (plan.pictureVariant >= 0) {
        picture = world.files.savePicture(DemoPictures::groupBadgePng(plan.pictureVariant));
    }
    const int64_t chatId = chats.create(plan.type, plan.name, picture, times.front() - 3600);
    for (const size_t member : plan.members) {
        if (!plan.addedLater || member != *plan.addedLater) {
            chats.addMember(chatId, world.user(member), times.front() - 3600);
        }
    }
    std::vector<int64_t> ids;
    for (int i = 0; i < plan.messageCount; ++i) {
        const int fromEnd = plan.messageCount - 1 - i;
        const int64_t sent = times[static_cast<size_t>(i)];
        if (i == plan.messageCount / 2 && (plan.addedLater || plan.removedLater)) {
            NewMessage notice{chatId, world.user(plan.members.front()), "", "", sent - 30};
            notice.action = plan.addedLater ? "add" : "remove";
            notice.actionUserId = world.user(plan.addedLater ? *plan.addedLater : *plan.removedLater);
            messages.insert(notice);
            if (plan.addedLater) {
                chats.addMember(chatId, world.user(*plan.addedLater), sent - 30);
            } else {
                chats.removeMember(chatId, world.user(*plan.removedLater));
            }
        }
        const size_t sender = pickSender(world, plan, i, fromEnd);
        std::vector<Attachment> attached;
        std::copy_if(plan.attachments.begin(), plan.attachments.end(), std::back_inserter(attached),
                     [fromEnd](const Attachment &a) { return a.fromEnd == fromEnd; });
        NewMessage message{
            chatId, world.user(sender), "",
            std::string(kDemoLines[(planIndex * 11 + static_cast<size_t>(i)) % kDemoLines.size()]), sent};
        if (!attached.empty() && attached.front().imageVariant >= 0 && i % 2 == 0) {
            message.text.clear(); // some pictures come without words
        }
        const bool quotes = i % 11 == 5 || std::find(plan.quotesFromEnd.begin(), plan.quotesFromEnd.end(),
                                                     fromEnd) != plan.quotesFromEnd.end();
        if (quotes && ids.size() >= 2) {
            message.quoteId = ids[ids.size() - 2];
        }
        const int64_t id = messages.insert(message);
        ids.push_back(id);
        for (size_t a = 0; a < attached.size(); ++a) {
            FileRecord file = world.files.saveAttachment(attached[a].filename, fileContent(attached[a]));
            file.messageId = id;
            messages.addFile(file, static_cast<int>(a));
        }
        if ((i % 6 == 2 || fromEnd == plan.ownFromEnd) && fromEnd > 0) {
            // One or two reactions by other members, sent a little later.
            for (int r = 0; r < 1 + i % 2; ++r) {
                const size_t reactor = plan.members[(static_cast<size_t>(i) + 1 + r) % plan.members.size()];
                if (reactor == sender || kDemoPeople[reactor].accountDeleted) {
                    continue;
                }
                NewMessage reaction{
                    chatId, world.user(reactor), "",
                    std::string(kDemoReactions[static_cast<size_t>(i + r) % kDemoReactions.size()]),
                    sent + 20 + r};
                reaction.replyToId = id;
                messages.insert(reaction);
            }
        }
        if (fromEnd == plan.deletedFromEnd) {
            messages.markDeleted(id, sent + 120);
        }
    }
    const int64_t newest = times.back();
    chats.setSortTime(chatId, newest, newest + 30);
    for (const size_t member : plan.members) {
        const int count = member == 0 ? plan.unreadForFirst : 0;
        chats.setCounters(chatId, world.user(member), plan.mutedForFirst ? 0 : count,
                          plan.mutedForFirst ? count : 0);
    }
    if (plan.mutedForFirst) {
        chats.setMuted(chatId, world.user(0), true, newest);
    }
}

} // namespace

void DemoChats::seed(DemoWorld &world) {
    const auto all = plans();
    for (size_t i = 0; i < all.size(); ++i) {
        seedChat(world, all[i], i);
    }
}
