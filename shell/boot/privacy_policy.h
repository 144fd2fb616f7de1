#pragma once

#include <string>

namespace Tovarin {

// Where the publisher's privacy policy is read: the text resource "Settings/privacy_policy"
// ({"address": "https://…"}).
struct PrivacyPolicy {
    static constexpr const char* kSettingsResource = "Settings/privacy_policy";

    // The address; empty when there is none. A malformed resource, or an address that is not http(s),
    // is logged and read as empty: it is handed to the desktop's opener.
    static std::string LoadAddress();
};

}  // namespace Tovarin
