#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include "engine/time/player.h"

namespace engine {
namespace {

TEST(Reachability, DesktopReportsTheLocalNetwork) {
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Reachability, OverrideLastsUntilThePlayerShutsDown) {
    {
        Player player;
        Network::SetReachability(NetworkReachability::NotReachable);
        player.Step(1.0f / 60);
        EXPECT_EQ(Network::internetReachability(), NetworkReachability::NotReachable);
    }
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Network::ResetReachability();
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace engine
