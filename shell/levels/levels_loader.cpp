/*
 * Finds a usable sheet for a campaign level, parses it and passes the layout to the campaign. All
 * sources (cache file, built-in resource, download) meet in Parse, which stores the layout through
 * SetLevel, so loading a level changes the campaign even when the caller drops the result.
 * Initialize fills the current level, takes over sheets that are already downloaded, subscribes to
 * later ones and then sets isLoaded; from there on a new layout for the current level refreshes
 * the battle stages at once.
 */
#include "shell/levels/levels_loader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "shell/save/save_manager.h"
#include "shell/save/saved_number.h"

namespace Tovarin {

namespace {

ICampaignLevels* Campaign() {
    return engine::FindObjectOfType<ICampaignLevels>();
}

}  // namespace

bool LevelsLoader::TryGetLevel(int index, LevelLayout& level) {
    // The output is cleared first, so a false return leaves an empty layout and not the caller's
    // old one.
    level = LevelLayout();
    if (!LevelLayout::IsLevelIndex(index)) return false;
    std::optional<LevelLayout> found = LoadCachedLevel(index);
    if (!found) found = LoadBuiltInLevel(index);
    if (!found) return false;
    level = std::move(*found);
    return true;
}

std::optional<LevelLayout> LevelsLoader::LoadLevel(const CsvGrid& grid, int index) {
    std::string error;
    std::optional<LevelLayout> level = Parse(grid, index, error);
    if (!level)
        engine::Log::Error("Level sheet '" + LevelLayout::SheetName(index) + "' cannot be used: " + error);
    return level;
}

std::optional<LevelLayout> LevelsLoader::LoadLevel(std::string_view text, int index) {
    return LoadLevel(CSVReader::SplitCsvGrid(text), index);
}

// Reports a fault through `error` without logging it, because the callers word it differently: a
// bad cache file is a warning with a fallback, a bad built-in sheet an error.
std::optional<LevelLayout> LevelsLoader::Parse(const CsvGrid& grid, int index, std::string& error) {
    if (!LevelLayout::IsLevelIndex(index)) {
        error = "level index " + std::to_string(index) + " is out of range";
        return std::nullopt;
    }
    LevelLayout level;
    std::vector<std::string> warnings;
    if (!LevelLayout::TryParse(grid, level, error, &warnings)) return std::nullopt;
    // TryParse replaces the whole layout and leaves its name empty, so the name has to be set
    // after it and before the campaign gets the layout.
    level.levelName = LevelLayout::SheetName(index);
    for (const std::string& warning : warnings)
        engine::Log::Warning("Level sheet '" + level.levelName + "' " + warning);
    if (ICampaignLevels* campaign = Campaign()) {
        campaign->SetLevel(level, index);
        // Until isLoaded is set, Initialize may parse the current level several times; it
        // refreshes the stages once itself at its end.
        if (isLoaded && index == campaign->CurrentLevel()) campaign->UpdateBattleStages();
    }
    return level;
}

std::optional<LevelLayout> LevelsLoader::LoadCachedLevel(int index) {
    const std::string path = GoogleSheetLoader::LevelCachePath(index);
    if (!engine::File::Exists(path)) return std::nullopt;
    std::optional<std::string> text = engine::File::ReadAllText(path);
    // This text stands when the read fails; when the text was read, a failing Parse puts its own
    // reason here.
    std::string error = "the file cannot be read";
    if (text) {
        if (std::optional<LevelLayout> level = Parse(CSVReader::SplitCsvGrid(*text), index, error))
            return level;
        // Without the game's troop types the names cannot be checked; the file itself may be sound.
        if (!LevelLayout::AreSquadTypesKnown()) {
            engine::Log::Warning("The cached level sheet '" + path + "' cannot be read yet (" + error +
                                 "); it is kept and the built-in level is used");
            return std::nullopt;
        }
    }
    // A torn or tampered cache file would be trusted again at every start; the next download restores it.
    engine::Log::Warning("The cached level sheet '" + path + "' is damaged (" + error +
                         "); it is deleted and the built-in level is used");
    engine::File::Delete(path);
    return std::nullopt;
}

std::optional<LevelLayout> LevelsLoader::LoadBuiltInLevel(int index) {
    const std::string resource = GoogleSheetLoader::LevelResource(index);
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<LevelLayout> level = Parse(CSVReader::SplitCsvGrid(*text), index, error);
    if (!level) engine::Log::Error("The built-in level sheet '" + resource + "' cannot be used: " + error);
    return level;
}

void LevelsLoader::Initialize() {
    LifetimeBehaviour::Initialize();
    ICampaignLevels* campaign = Campaign();
    const int current = campaign ? campaign->CurrentLevel() : 0;
    if (LevelLayout::IsLevelIndex(current)) {
        bool hasLevel = campaign && campaign->HasLoadedLevel(current);
        // The calls are made for their side effect: Parse hands the layout to the campaign, and
        // just the success counts here.
        if (!hasLevel) hasLevel = LoadCachedLevel(current).has_value();
        if (!hasLevel) LoadBuiltInLevel(current);
    }

    googleSheetLoader = engine::FindObjectOfType<GoogleSheetLoader>();
    if (GoogleSheetLoader* loader = googleSheetLoader.get()) {
        // Later downloads replace what was read above.
        const std::vector<std::shared_ptr<LevelData>> downloaded = loader->loadedLevels;
        // The loop runs over a copy of the list, so a change to loadedLevels meanwhile cannot
        // invalidate it.
        for (const auto& sheet : downloaded) LoadLevel(sheet->levelData, sheet->levelIndex);
        loader->LevelSheetLoaded.Add<&LevelsLoader::OnLevelSheetLoaded>(this);
    }

    // This comes after all sources were tried and before the refresh, so the stages are filled for
    // the level the player ends up on.
    if (campaign) KeepCurrentLevelPlayable(*campaign);
    isLoaded = true;
    if (campaign) campaign->UpdateBattleStages();
}

void LevelsLoader::KeepCurrentLevelPlayable(ICampaignLevels& campaign) {
    const int current = campaign.CurrentLevel();
    if (campaign.HasLoadedLevel(current)) return;
    LevelLayout layout;
    // Searches downwards from the level below the saved one: 12 starts at 11, while 5000 is cut to
    // 1000 and starts at 999. A saved level of 0 or less skips the loop and stays as it is.
    // TryGetLevel also stores the layout it finds in the campaign.
    for (int index = std::min(current, LevelLayout::kMaxLevels) - 1; index >= 0; --index) {
        if (campaign.HasLoadedLevel(index) || TryGetLevel(index, layout)) {
            // index is below current here, so the saved number lies outside the range 0 to index
            // that is passed for the check.
            campaign.SetCurrentLevel(
                CheckSavedNumber(SaveManager::kMainFile, "currentLevel", current, 0, index));
            return;
        }
    }
}

void LevelsLoader::Dispose() {
    // Undoes the subscription made in Initialize; without a loader there is none to remove.
    if (GoogleSheetLoader* loader = googleSheetLoader.get())
        loader->LevelSheetLoaded.Remove<&LevelsLoader::OnLevelSheetLoaded>(this);
    LifetimeBehaviour::Dispose();
}

void LevelsLoader::OnLevelSheetLoaded(GoogleSheetLoader*, const LevelData& sheet) {
    LoadLevel(sheet.levelData, sheet.levelIndex);
}

}  // namespace Tovarin
