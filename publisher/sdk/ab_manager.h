#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "frameworks/util/singleton_auto_behaviour.h"

namespace Tovarin {

// A packed bundle of assets that comes with the game: the resource "AssetBundles/<name>", a JSON object
// {"assets": {"<asset>": <any JSON>}}. The main bundle "Android" carries the manifest instead:
// {"bundles": {"<name>": ["<dependency>", ...]}}.
struct AssetBundle {
    std::string name;
    std::map<std::string, std::string> assets;  // each asset as JSON text
};

// Loads bundles with their dependencies and keeps them until unloaded. Made on first use.
class AbManager final : public SingletonAutoBehaviour<AbManager> {
  public:
    static constexpr const char* TypeName = "AbManager";
    static constexpr const char* kMainBundle = "Android";
    static constexpr const char* kFolder = "AssetBundles/";

    std::map<std::string, std::shared_ptr<AssetBundle>> abDic;
    std::shared_ptr<AssetBundle> mainAb;
    std::map<std::string, std::vector<std::string>> bundleManifest;

    // The main bundle and manifest the first time, then the bundle's direct dependencies and the bundle.
    void LoadMainAB(const std::string& abName);
    // The asset's text, or nothing (logged) when the bundle or the asset is missing.
    std::optional<std::string> LoadRes(const std::string& abName, const std::string& resName);
    // Loads on a later frame and hands the asset to `action`; nothing when it is missing.
    void LoadResAsync(std::string abName, std::string resName,
                      std::function<void(const std::string&)> action);
    void Unload(const std::string& abName);
    void ClearAb();

  private:
    static std::shared_ptr<AssetBundle> ReadBundle(const std::string& name, bool manifest,
                                                   std::map<std::string, std::vector<std::string>>* out);
    engine::Routine LoadLater(std::string abName, std::string resName,
                              std::function<void(const std::string&)> action);
};

}  // namespace Tovarin
