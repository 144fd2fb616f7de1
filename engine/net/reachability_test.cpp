/*
 * Checks that a reachability override lasts exactly as long as its Player, and that the default
 * applies before, between and after overrides.
 */
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include "engine/time/player.h"

namespace engine {
namespace {

TEST(Reachability, DesktopReportsTheLocalNetwork) {
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Reachability, AnOverrideHoldsForItsPlayerOnly) {
    {
        Player player;
        Network::SetReachability(NetworkReachability::NotReachable);
        // The override must survive a frame, not just the call that set it.
        player.Step(1.0f / 60);
        EXPECT_EQ(Network::internetReachability(), NetworkReachability::NotReachable);
    }
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);  // no game: not kept
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // A new Player must see neither the earlier Player's value nor the one set while none existed.
    Player next;
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace engine
