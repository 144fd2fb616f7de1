#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/config/csv_reader.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/levels/i_campaign_levels.h"
#include "shell/levels/level_layout.h"

namespace Tovarin {

// Turns level sheets (cached, built-in or freshly downloaded) into enemy layouts and hands them to the
// campaign (ICampaignLevels). A cached sheet that does not parse is deleted and the built-in one used.
class LevelsLoader final : public LifetimeManagement::LifetimeBehaviour {
  public:
    engine::Ref<GoogleSheetLoader> googleSheetLoader;
    bool isLoaded = false;

    // The level from the cache file, else from the built-in resource; parsed with LoadLevel (so the
    // campaign gets it too). False, with an empty `level`, when neither gives a usable sheet.
    bool TryGetLevel(int index, LevelLayout& level);

    // Parses a sheet and hands the layout to the campaign; once this loader is initialized, the current
    // level's layout also refreshes the battle stages. Nullopt (logged) for a sheet that does not parse.
    std::optional<LevelLayout> LoadLevel(const CsvGrid& grid, int index);
    std::optional<LevelLayout> LoadLevel(std::string_view text, int index);

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    std::optional<LevelLayout> Parse(const CsvGrid& grid, int index, std::string& error);
    std::optional<LevelLayout> LoadCachedLevel(int index);
    std::optional<LevelLayout> LoadBuiltInLevel(int index);
    // A saved level that no sheet gives would leave nothing to play: as at the campaign's end, the
    // player stays on the last level there is (logged).
    void KeepCurrentLevelPlayable(ICampaignLevels& campaign);
    void OnLevelSheetLoaded(GoogleSheetLoader* loader, const LevelData& sheet);
};

}  // namespace Tovarin
