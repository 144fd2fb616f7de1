/*
 * Stores the reported link state in a record attached to the running Player, so it disappears with
 * that Player. Reads fall back to the desktop default when there is no Player or no record, and
 * writes without a Player are dropped.
 */
#include "engine/net/reachability.h"

#include "engine/time/player_registry.h"

namespace engine {

namespace {
constexpr NetworkReachability kDesktopDefault = NetworkReachability::ReachableViaLocalAreaNetwork;

// What the running Player was told about the link.
struct Told {
    NetworkReachability reachability = kDesktopDefault;
};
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
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

NetworkReachability Network::internetReachability() {
    Player* player = Player::Current();
    const Told* told = player ? player->FindService<Told>() : nullptr;
    return told ? told->reachability : kDesktopDefault;
}

void Network::SetReachability(NetworkReachability reachability) {
    if (Told* told = PerPlayer<Told>()) told->reachability = reachability;
}

}  // namespace engine
