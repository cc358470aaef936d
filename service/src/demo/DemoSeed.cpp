/*
 * Fills a database without users in a single transaction. It creates the cast, collects the ids in
 * a DemoWorld, lets DemoChats and DemoFeed write their records with it, commits, and prints the
 * logins last.
 */
#include "demo/DemoSeed.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "demo/DemoContent.h"
#include "demo/DemoPictures.h"
#include "demo/DemoWorld.h"
#include "storage/UserStore.h"

#include <vector>

namespace {

// Read with the index of kDemoPeople, so a longer cast needs more entries here.
constexpr int64_t kMinutesSeenAgo[] = {
    2, 15, 180, 1440, 7, int64_t{60} * 30, 45, 400, 3, int64_t{60} * 24 * 9, 0};

} // namespace

void DemoSeed::seedIfEmpty(ServiceContext &context, std::ostream &out) {
    Transaction tx(context.database);
    UserStore users(tx);
    if (users.count() > 0) {
        return;
    }
    DemoWorld world{tx, context.files, DemoTimeline(ServiceContext::currentTime())};
    std::vector<std::pair<std::string, std::string>> logins;
    for (size_t i = 0; i < kDemoPeople.size(); ++i) {
        const DemoPerson &person = kDemoPeople[i];
        const std::string password = Crypto::randomHex(6);
        const auto picture = person.accountDeleted
                                 ? std::nullopt
                                 : context.files.savePicture(DemoPictures::portraitPng(static_cast<int>(i)));
        const int64_t id = users.create(std::string(person.username), std::string(person.displayName),
                                        Crypto::hashPassword(password), picture,
                                        person.accountDeleted ? "offline" : "active");
        if (!person.accountDeleted) {
            users.setLastOnline(id, world.time.now() - kMinutesSeenAgo[i] * 60);
            logins.emplace_back(person.username, password);
        }
        // Deleted accounts are added too, so that a position in userIds stays equal to the
        // position in kDemoPeople.
        world.userIds.push_back(id);
    }
    DemoChats::seed(world);
    DemoFeed::seed(world);
    tx.commit();
    // Printed after the commit, so a seed that fails announces no logins. The plain passwords
    // exist only in this list; the user records get hashes.
    for (const auto &[username, password] : logins) {
        out << "demo login: " << username << " " << password << "\n";
    }
    out.flush();
}
