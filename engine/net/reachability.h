#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* ToString(NetworkReachability reachability);

// What the device says about its internet link. A desktop has no way to tell cheaply, so it reports
// the local network unless told otherwise (settings, tests). What the running Player is told holds for
// that Player only (without a Player nothing is kept), so one test cannot leave the next one offline.
struct Network {
    static NetworkReachability internetReachability();
    static void SetReachability(NetworkReachability reachability);
};

}  // namespace engine
