#include "engine/net/reachability.h"

#include "engine/time/player.h"

namespace engine {

namespace {
constexpr NetworkReachability kDesktopDefault = NetworkReachability::ReachableViaLocalAreaNetwork;
NetworkReachability g_reachability = kDesktopDefault;
Player* g_resetHookedOn = nullptr;
}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

NetworkReachability Network::internetReachability() {
    return g_reachability;
}

void Network::SetReachability(NetworkReachability reachability) {
    g_reachability = reachability;
    Player* player = Player::Current();
    if (player && player != g_resetHookedOn) {
        g_resetHookedOn = player;
        player->AddShutdownHook([] {
            g_reachability = kDesktopDefault;
            g_resetHookedOn = nullptr;
        });
    }
}

void Network::ResetReachability() {
    g_reachability = kDesktopDefault;
}

}  // namespace engine
