#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "shell/boot/content_loader.h"
#include "shell/config/config_service_settings.h"
#include "shell/levels/sheet_data.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

// The level downloader of the boot scene. It compares the workbook's "Version" sheet with the version of
// the cache and, when they differ, downloads the level sheets from the player's current level onward into
// the cache folder "Levels" of the data folder ("Level<n>.csv", n = index + 1). "Version.txt" is written
// only once every sheet of that version is stored, so an interrupted download is retried next run.
//
// A level sheet is checked fully before it is cached (see LevelLayout). A sheet the workbook does not
// have (an HTTP 4xx reply or an empty one) ends the levels; a transport failure, a server error, a broken
// sheet or a failed write stops the download and keeps the old version. Cache file names are built from
// level numbers only. Lives across scene loads; the main scene's LevelsLoader takes its results.
class GoogleSheetLoader final : public ContentLoader, public virtual LifetimeManagement::ILifetime {
  public:
    using SheetState = Tovarin::SheetState;
    using SheetData = Tovarin::SheetData;
    using LevelData = Tovarin::LevelData;

    static constexpr const char* kSettingsResource = "Settings/level_sheets";
    static constexpr const char* kVersionSheet = "Version";
    static constexpr const char* kCacheFolder = "Levels";
    static constexpr const char* kVersionFile = "Version.txt";
    static constexpr const char* kLevelResourcePrefix = "SaveData/Levels/";
    static constexpr const char* kVersionResource = "SaveData/Levels/Version";
    static constexpr const char* kLoadingError = "Levels data loading error";

    std::string sheetID;
    // The service address + "/spreadsheets/d/".
    std::string urlPrefix;
    std::string urlPostfix = "/gviz/tq?tqx=out:csv&headers=1&sheet=";
    // The version of the cache; unset when there is none, so any online version counts as new.
    std::optional<std::string> loadedSheetVersion;
    std::string loadingVersion;
    std::shared_ptr<SaveManager::MainData> mainData;
    // Level sheets downloaded in this run, in download order.
    std::vector<std::shared_ptr<LevelData>> loadedLevels;
    engine::Event<GoogleSheetLoader*, const LevelData&> LevelSheetLoaded;
    bool isLifetimeInitialized = false;
    // A stalled service must not hold the boot for ever: the boot waits for this loader's report.
    double requestTimeoutSeconds = 20;

    GoogleSheetLoader() { contentName = "Levels"; }

    // The workbook's address and id from the text resource "Settings/level_sheets"
    // ({"serviceAddress": "https://…", "sheetID": "…"}); empty texts when there is none. A malformed
    // resource is logged and read as empty.
    static ConfigServiceSettings LoadSettings();
    void Configure(const ConfigServiceSettings& settings);
    // urlPrefix + sheetID + urlPostfix + sheet name.
    std::string SheetURL(std::string_view sheetName) const;

    // The cache file of a level, and its built-in resource.
    static std::string CacheFolderPath();
    static std::string LevelCachePath(int index);
    static std::string VersionCachePath();
    static std::string LevelResource(int index);

    // Starts the version check; reports through OnContetnLoaded, once per downloaded level sheet.
    void LoadContent() override;

    bool IsLifetimeInitialized() const override { return isLifetimeInitialized; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    enum class Outcome { Loaded, Missing, Failed };

    engine::Routine CheckVersion();
    engine::Routine DownloadLevels();
    engine::Routine DownloadSheet(std::shared_ptr<SheetData> sheet, int cacheIndex,
                                  std::shared_ptr<Outcome> outcome);
    void StoreVersion();
    void ReadCachedVersion();
    bool IsFetchable() const;
};

}  // namespace Tovarin
