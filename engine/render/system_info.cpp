#include "engine/render/system_info.h"

namespace engine {

namespace {
const char* const kDefaultName = "Headless";
const char* const kDefaultVendor = "Tovarin";

std::string& Name() {
    static std::string name = kDefaultName;
    return name;
}
std::string& Vendor() {
    static std::string vendor = kDefaultVendor;
    return vendor;
}
}  // namespace

const std::string& SystemInfo::graphicsDeviceName() {
    return Name();
}
const std::string& SystemInfo::graphicsDeviceVendor() {
    return Vendor();
}
void SystemInfo::setGraphicsDeviceName(std::string name) {
    Name() = std::move(name);
}
void SystemInfo::setGraphicsDeviceVendor(std::string vendor) {
    Vendor() = std::move(vendor);
}
void SystemInfo::ResetGraphicsDevice() {
    Name() = kDefaultName;
    Vendor() = kDefaultVendor;
}

}  // namespace engine
