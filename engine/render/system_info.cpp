/*
 * Reports the device names of the running Player, or the headless defaults when there is no Player
 * or it has no Device yet. Setters write to a Device kept per Player, so a pretended name ends
 * with its Player.
 */
#include "engine/render/system_info.h"

#include "engine/time/player_registry.h"

namespace engine {

namespace {
// What the running Player's device says it is.
struct Device {
    std::string name = "Headless";
    std::string vendor = "Tovarin";
};

const Device& Read() {
    // Static because the getters return references into it.
    static const Device headless;
    Player* player = Player::Current();
    const Device* device = player ? player->FindService<Device>() : nullptr;
    return device ? *device : headless;
}
}  // namespace

const std::string& SystemInfo::graphicsDeviceName() {
    return Read().name;
}
const std::string& SystemInfo::graphicsDeviceVendor() {
    return Read().vendor;
}
void SystemInfo::setGraphicsDeviceName(std::string name) {
    // Without a Player there is nowhere to keep the name, and it is dropped.
    if (Device* device = PerPlayer<Device>()) device->name = std::move(name);
}
void SystemInfo::setGraphicsDeviceVendor(std::string vendor) {
    if (Device* device = PerPlayer<Device>()) device->vendor = std::move(vendor);
}

}  // namespace engine
