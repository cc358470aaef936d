/*
 * Starts the service process and takes it down in order. It checks the options, opens the database
 * and file store, gathers the shared parts in one context, registers the routes and then blocks in
 * the server's run(). A separate thread waits for a stop signal and ends that call. The exit code
 * is 2 for refused options, 1 for a failed start or an exception, and 0 after serving.
 */
#include "core/ChangeNotifier.h"
#include "core/Limits.h"
#include "core/LoginThrottle.h"
#include "core/Options.h"
#include "core/ServiceContext.h"
#include "core/ServiceLog.h"
#include "demo/DemoSeed.h"
#include "files/FileStore.h"
#include "hooks/TestHooks.h"
#include "http/HttpServer.h"
#include "http/ServiceRoutes.h"
#include "storage/Database.h"
#include "storage/UserStore.h"

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

// Host names other than "localhost" are not resolved, so they count as not loopback.
bool isLoopback(const std::string &address) {
    if (address == "localhost") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::filesystem::path filesDirectoryFor(const std::filesystem::path &database) {
    // For example, "data/chat.db" gives "data/chat-files".
    return database.parent_path() / (database.stem().string() + "-files");
}

} // namespace

int main(int argc, char **argv) {
    usePlainLogLines();
    Options options;
    if (const auto error = Options::parse(argc, argv, options)) {
        std::cerr << *error << "\n" << Options::usage();
        return 2;
    }
    if (options.testHooks && !isLoopback(options.listenAddress)) {
        std::cerr << "--test-hooks is only allowed on a loopback address" << std::endl;
        return 2;
    }

    // Stop cleanly on SIGINT/SIGTERM: the signals are taken by one thread that stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it has to be set before they start; otherwise a signal
    // could end the process through a thread that does not block it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        const std::filesystem::path databasePath(options.dbPath);
        // A bare file name has an empty parent, so there is no directory to create.
        if (databasePath.has_parent_path()) {
            std::filesystem::create_directories(databasePath.parent_path());
        }
        Database database(options.dbPath);
        FileStore files(filesDirectoryFor(databasePath));
        ChangeNotifier changes(ServiceContext::currentTime(), Limits::maxHeldPollsPerUser);
        TestHooks hooks(options.testHooks);
        LoginThrottle logins;
        UploadBudget uploads(Limits::maxUploadsPerUser, Limits::maxUploadBytesInFlight);
        // Declared after what their threads use, so that they stop those threads before it goes away.
        WorkPool images("image work", Limits::imageWorkers, Limits::maxImageCallsQueued);
        WorkPool bulkReads("reading of increments", Limits::bulkReadWorkers, Limits::maxBulkReadsQueued);
        HttpServer server(options);
        ServiceContext context{options, database, files,  changes,  hooks, server.scheduler(),
                               logins,  uploads,  images, bulkReads};

        if (options.seedDemo) {
            DemoSeed::seedIfEmpty(context, std::cout);
        }
        ServiceRoutes::registerAll(server.router(), context);
        std::thread signalWaiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            // On a signal this call runs here and again after run() returns, so it must accept
            // being repeated.
            changes.stop();
            server.stop();
        });
        const bool served = server.run();
        images.stop();
        bulkReads.stop();
        // Wake the signal thread if the server ended on its own.
        changes.stop();
        // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread): blocked here, the waiter's sigwait takes it
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
        signalWaiter.join();
        return served ? 0 : 1;
    } catch (const std::exception &error) {
        std::cerr << "tavuna-service: " << error.what() << std::endl;
        return 1;
    }
}
