/*
 * Reads bundles from JSON resources and keeps them in a cache by name. Every load goes through
 * LoadMainAB, which makes sure of the manifest, then the direct dependencies, then the bundle
 * itself, and skips what is already held. LoadRes looks the asset up in that cache, and
 * LoadResAsync does the same a frame later in a routine. Failures are logged and come back as null
 * or nothing, not as exceptions.
 */
#include "publisher/sdk/ab_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace Tovarin {

std::shared_ptr<AssetBundle> AbManager::ReadBundle(const std::string& name, bool manifest,
                                                   std::map<std::string, std::vector<std::string>>* out) {
    std::optional<std::string> text = engine::Resources::LoadText(kFolder + name);
    if (!text) {
        engine::Log::Error("AbManager: there is no bundle " + name);
        return nullptr;
    }
    // With exceptions turned off, broken text gives a discarded value, which the next check
    // catches.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("AbManager: bundle " + name + " is not a JSON object");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name = name;
    // Assets are kept as dumped JSON, so a string keeps its quotes: "coin.png" is stored with
    // them. A bundle without an "assets" object is valid and simply empty.
    if (auto assets = json.find("assets"); assets != json.end() && assets->is_object())
        for (const auto& [key, value] : assets->items()) bundle->assets[key] = value.dump();
    if (manifest && out) {
        auto bundles = json.find("bundles");
        if (bundles != json.end() && bundles->is_object())
            for (const auto& [key, deps] : bundles->items()) {
                std::vector<std::string>& list = (*out)[key];
                if (deps.is_array())
                    for (const auto& dep : deps)
                        if (dep.is_string()) list.push_back(dep.get<std::string>());
            }
    }
    return bundle;
}

void AbManager::LoadMainAB(const std::string& abName) {
    // If the main bundle cannot be read, mainAb stays null and the next call tries again; until
    // then bundles load without their dependencies.
    if (!mainAb) {
        bundleManifest.clear();
        mainAb = ReadBundle(kMainBundle, true, &bundleManifest);
    }
    // Dependencies of dependencies are not followed. One that fails to load is logged and does not
    // stop the rest.
    if (auto found = bundleManifest.find(abName); found != bundleManifest.end())
        for (const std::string& dependency : found->second)
            if (!abDic.count(dependency))
                if (auto bundle = ReadBundle(dependency, false, nullptr)) abDic[dependency] = bundle;
    if (!abDic.count(abName))
        if (auto bundle = ReadBundle(abName, false, nullptr)) abDic[abName] = bundle;
}

std::optional<std::string> AbManager::LoadRes(const std::string& abName, const std::string& resName) {
    LoadMainAB(abName);
    auto bundle = abDic.find(abName);
    if (bundle == abDic.end()) return std::nullopt;
    auto asset = bundle->second->assets.find(resName);
    if (asset == bundle->second->assets.end()) {
        engine::Log::Error("AbManager: bundle " + abName + " has no asset " + resName);
        return std::nullopt;
    }
    return asset->second;
}

void AbManager::LoadResAsync(std::string abName, std::string resName,
                             std::function<void(const std::string&)> action) {
    StartRoutine(LoadLater(std::move(abName), std::move(resName), std::move(action)));
}

// The strings and the action are taken by value, because the routine goes on after the caller has
// returned and must own them.
engine::Routine AbManager::LoadLater(std::string abName, std::string resName,
                                     std::function<void(const std::string&)> action) {
    LoadMainAB(abName);
    co_await engine::NextFrame{};
    // Goes through the full load again, so a bundle unloaded during the wait is read once more.
    std::optional<std::string> asset = LoadRes(abName, resName);
    if (asset && action) action(*asset);
}

void AbManager::Unload(const std::string& abName) {
    // Dependencies stay cached, since other bundles may use them, and anyone holding the shared
    // pointer keeps the bundle alive.
    abDic.erase(abName);
}

void AbManager::ClearAb() {
    abDic.clear();
    mainAb.reset();
    // Cleared together with mainAb, so the next load reads the manifest afresh.
    bundleManifest.clear();
}

}  // namespace Tovarin
