/*
 * Downloads level sheets with nested routines that share state on the loader. Awake reads the
 * settings and the stored version; LoadContent then starts CheckVersion, which fetches the version
 * sheet and either reports at once or hands over to DownloadLevels. Both go through DownloadSheet,
 * which passes its result back in a shared Outcome. StoreVersion commits loadingVersion at the
 * end, so LoadContent has to follow Awake, and loadingVersion has to be set before the levels
 * begin.
 */
#include "shell/levels/google_sheet_loader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "engine/net/http_client.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "frameworks/lifetime/lifetime.h"
#include "shell/config/config_data.h"
#include "shell/levels/level_layout.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;

ConfigServiceSettings GoogleSheetLoader::LoadSettings() {
    ConfigServiceSettings settings;
    std::optional<std::string> text = engine::Resources::LoadText(kSettingsResource);
    if (!text) return settings;
    const std::string source = kSettingsResource;
    engine::ContentReader reader(source);
    try {
        const auto document = reader.ParseDocument(*text);
        reader.Object(document, "");
        reader.OnlyKeys(document, "", {"serviceAddress", "sheetID"});
        // A missing key reads as empty, while a value of another type throws and so rejects the
        // whole document.
        auto textOf = [&](const char* key) {
            auto found = document.find(key);
            if (found == document.end()) return std::string();
            if (!found->is_string()) reader.Fail(key, "must be a text");
            return found->get<std::string>();
        };
        // Both texts are read before settings is replaced, so a failure at either key leaves both
        // empty: a number as serviceAddress also drops a valid sheetID.
        ConfigServiceSettings read{textOf("serviceAddress"), textOf("sheetID")};
        settings = std::move(read);
    } catch (const engine::ContentError& e) {
        engine::Log::Error(e.what());
    }
    return settings;
}

void GoogleSheetLoader::Configure(const ConfigServiceSettings& settings) {
    // The slashes are cut from a view, so the caller's settings stay unchanged; an address ending
    // in "//" still gets one slash before "spreadsheets".
    std::string_view address = settings.serviceAddress;
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    urlPrefix = std::string(address) + "/spreadsheets/d/";
    sheetID = settings.sheetID;
}

std::string GoogleSheetLoader::SheetURL(std::string_view sheetName) const {
    return urlPrefix + sheetID + urlPostfix + std::string(sheetName);
}

std::string GoogleSheetLoader::CacheFolderPath() {
    return engine::PersistentData::dataPath() + "/" + kCacheFolder;
}

std::string GoogleSheetLoader::LevelCachePath(int index) {
    return CacheFolderPath() + "/" + LevelLayout::SheetName(index) + ".csv";
}

std::string GoogleSheetLoader::VersionCachePath() {
    return CacheFolderPath() + "/" + kVersionFile;
}

std::string GoogleSheetLoader::LevelResource(int index) {
    return kLevelResourcePrefix + LevelLayout::SheetName(index);
}

void GoogleSheetLoader::Awake() {
    Configure(LoadSettings());
    isLifetimeInitialized = true;
    // The announcement comes before ReadCachedVersion, so loadedSheetVersion is not filled in yet
    // at this point.
    Lifetime::OnInitialized(this);
    engine::DontDestroyOnLoad(&gameObject());
    ReadCachedVersion();
}

void GoogleSheetLoader::OnDestroy() {
    if (isLifetimeInitialized) {
        // Cleared before the announcement, so IsLifetimeInitialized() is already false when
        // OnDisposed runs.
        isLifetimeInitialized = false;
        Lifetime::OnDisposed(this);
    }
    Lifetime::OnDestroyed(this);
}

// The cache file wins over the built-in resource; a file that exists but cannot be read falls
// through to the resource.
void GoogleSheetLoader::ReadCachedVersion() {
    if (engine::File::Exists(VersionCachePath())) {
        if (std::optional<std::string> text = engine::File::ReadAllText(VersionCachePath())) {
            loadedSheetVersion = std::move(*text);
            return;
        }
    }
    loadedSheetVersion = engine::Resources::LoadText(kVersionResource);
}

void GoogleSheetLoader::LoadContent() {
    ContentLoader::LoadContent();
    StartRoutine(CheckVersion());
}

bool GoogleSheetLoader::IsFetchable() const {
    // The prefix must end in the path this loader put there; the id may not add path or query parts.
    return urlPrefix.ends_with("/spreadsheets/d/") && config_detail::IsFetchable(urlPrefix, sheetID);
}

engine::Routine GoogleSheetLoader::CheckVersion() {
    auto version = std::make_shared<SheetData>(kVersionSheet);
    auto outcome = std::make_shared<Outcome>(Outcome::Failed);
    co_await DownloadSheet(version, -1, outcome);
    // The state is tested and not the outcome: after a transport failure the sheet is still
    // Loading, which counts as a failure just like Error.
    if (version->state() != SheetState::Loaded) {
        engine::Log::Error(kLoadingError);
        OnContetnLoaded(false);
        co_return;
    }
    // The whole texts are compared for equality, with no notion of newer or older, so any
    // difference starts a download.
    if (loadedSheetVersion && version->Data() == *loadedSheetVersion) {
        OnContetnLoaded(true);
        co_return;
    }
    loadingVersion = version->Data();
    co_await DownloadLevels();
}

engine::Routine GoogleSheetLoader::DownloadLevels() {
    // Read here on its own: the boot scene has no save manager.
    if (SaveManager* saves = SaveManager::Instance())
        mainData = saves->_MainData;
    else
        mainData = SaveManager::LoadMainData();
    // A saved level outside the range is pulled to its nearest end: -7 starts at 0, and no save
    // data also starts at 0.
    const int first = std::clamp(mainData ? mainData->currentLevel : 0, 0, LevelLayout::kMaxLevels - 1);

    for (int index = first; index < LevelLayout::kMaxLevels; ++index) {
        auto sheet = std::make_shared<LevelData>(index);
        auto outcome = std::make_shared<Outcome>(Outcome::Failed);
        co_await DownloadSheet(sheet, index, outcome);
        if (*outcome != Outcome::Loaded) {
            // The first sheet is the player's current level, so even a missing one is reported as
            // a failure. Further on, Missing is the regular end of the levels and commits the
            // version; a Failed one adds no report, since success was already reported for the
            // earlier sheets.
            if (index == first) {
                OnContetnLoaded(false);
            } else if (*outcome == Outcome::Missing) {
                StoreVersion();
            } else {
                engine::Log::Warning("Levels download stopped at '" + sheet->name +
                                     "'; the cached version is kept and the download is retried next run");
            }
            co_return;
        }
        // The sheet joins loadedLevels last, so a LevelSheetLoaded handler gets it as an argument
        // but does not find it in the list yet.
        OnContetnLoaded(true);
        LevelSheetLoaded.Invoke(this, *sheet);
        loadedLevels.push_back(sheet);
        co_await engine::NextFrame{};
    }
    StoreVersion();
}

// The shared pointers are taken by value, so the routine holds its own references across the wait.
// The outcome starts as Failed and changes only on the Missing paths and the final line, which
// makes the other early returns failures.
engine::Routine GoogleSheetLoader::DownloadSheet(std::shared_ptr<SheetData> sheet, int cacheIndex,
                                                 std::shared_ptr<Outcome> outcome) {
    *outcome = Outcome::Failed;
    sheet->SetState(SheetState::Loading);
    if (!IsFetchable()) {
        engine::Log::Warning("Level sheets: no usable service address or workbook id is set");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request =
        engine::HttpRequest::Get(SheetURL(sheet->name), requestTimeoutSeconds);
    co_await request->Wait();

    if (request->result() != engine::HttpResult::Success &&
        request->result() != engine::HttpResult::ProtocolError) {
        engine::Log::Warning("Level sheet '" + sheet->name + "' was not downloaded: " + request->error());
        co_return;  // no result: the sheet stays Loading
    }
    if (request->result() == engine::HttpResult::ProtocolError) {
        engine::Log::Error(request->error());
        sheet->SetState(SheetState::Error);
        const long code = request->responseCode();
        // A 404 ends the levels; a 503 stays Failed, so the download is retried.
        if (code >= 400 && code < 500) *outcome = Outcome::Missing;
        co_return;
    }

    sheet->SetData(request->text());
    sheet->SetState(SheetState::Loaded);
    if (!sheet->IsValid()) {
        sheet->SetState(SheetState::Error);
        if (sheet->Data().empty()) {
            *outcome = Outcome::Missing;
        } else {
            const auto* level = dynamic_cast<const LevelData*>(sheet.get());
            engine::Log::Warning("Level sheet '" + sheet->name +
                                 "' is not usable: " + (level ? level->validationError() : "not valid"));
        }
        co_return;
    }
    // The version sheet passes -1 and is not written here, because its file may appear only after
    // the levels. For a level, Loaded is set only once the file is written.
    if (cacheIndex >= 0) {
        if (!engine::Directory::CreateDirectory(CacheFolderPath()) ||
            !engine::File::WriteAllText(LevelCachePath(cacheIndex), sheet->Data())) {
            sheet->SetState(SheetState::Error);
            co_return;
        }
    }
    *outcome = Outcome::Loaded;
}

void GoogleSheetLoader::StoreVersion() {
    loadedSheetVersion = loadingVersion;
    if (engine::Directory::CreateDirectory(CacheFolderPath()))
        engine::File::WriteAllText(VersionCachePath(), loadingVersion);
}

}  // namespace Tovarin
