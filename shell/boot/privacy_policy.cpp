#include "shell/boot/privacy_policy.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "engine/storage/resources.h"

namespace Tovarin {

std::string PrivacyPolicy::LoadAddress() {
    std::optional<std::string> text = engine::Resources::LoadText(kSettingsResource);
    if (!text) return {};
    const std::string source = kSettingsResource;
    engine::ContentReader reader(source);
    try {
        const auto document = reader.ParseDocument(*text);
        reader.Object(document, "");
        reader.OnlyKeys(document, "", {"address"});
        auto found = document.find("address");
        if (found == document.end()) return {};
        if (!found->is_string()) reader.Fail("address", "must be a text");
        std::string address = found->get<std::string>();
        // An empty address skips the prefix test, so {"address": ""} is accepted quietly. The
        // comparison is case-sensitive.
        if (!address.empty() && !address.starts_with("https://") && !address.starts_with("http://"))
            reader.Fail("address", "must start with http:// or https://");
        return address;
    } catch (const engine::ContentError& e) {
        engine::Log::Error(e.what());
    }
    return {};
}

}  // namespace Tovarin
