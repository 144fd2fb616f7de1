#pragma once

#include <string>

namespace engine {

// What the device reports about itself. The headless device is "Headless" by "Tovarin"; tests and
// tools may pretend to be another one for the running Player (each Player starts headless; without a
// Player nothing is kept).
struct SystemInfo {
    static const std::string& graphicsDeviceName();
    static const std::string& graphicsDeviceVendor();
    static void setGraphicsDeviceName(std::string name);
    static void setGraphicsDeviceVendor(std::string vendor);
};

}  // namespace engine
