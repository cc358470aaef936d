/*
 * Feeds NetworkReachability lists of reports and counts how often it signals becameReachable. The
 * signal belongs to a change into Online: a first report of Online counts, a repeated one doesn't,
 * and Local, Site or Disconnected don't count.
 */
#include "Platform/NetworkReachability.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

using R = QNetworkInformation::Reachability;

struct Case {
    std::vector<R> reports;
    int comebacks;
};

class NetworkReachabilityTest : public ::testing::TestWithParam<Case> {};

TEST_P(NetworkReachabilityTest, TellsOnlyAReturnToOnline) {
    NetworkReachability network;
    QSignalSpy cameBack(&network, &NetworkReachability::becameReachable);
    for (const R reachability : GetParam().reports)
        network.onReachabilityChanged(reachability);
    EXPECT_EQ(cameBack.count(), GetParam().comebacks);
}

// In Online, Disconnected, Online the first and third reports count, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Reports, NetworkReachabilityTest,
    ::testing::Values(Case{{R::Disconnected, R::Online}, 1}, Case{{R::Online, R::Online}, 1},
                      Case{{R::Online, R::Disconnected, R::Online}, 2}, Case{{R::Local, R::Online}, 1},
                      Case{{R::Site, R::Local, R::Disconnected}, 0}, Case{{R::Disconnected}, 0}));

} // namespace
