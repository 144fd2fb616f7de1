/*
 * Fills a table with a hero's health, defense and damage at each level and shows it until it is
 * clicked. Open looks up the hero's stored level and passes it with a stat picker to StatRow,
 * which builds each line as rich text.
 */
#include "meta/collection/stats_description_ui.h"

#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin {

void StatsDescriptionUI::Construct() {
    LifetimeBehaviour::Construct();
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* own = button.get()) own->onClick.Add([this] { Close(); }, this);
}

std::string StatsDescriptionUI::StatRow(const SquadInfo& hero, int storedLevel,
                                        int (*pick)(const UnitStats&)) {
    // Without a levels setup the count is 0 and the row holds just the value for index 0.
    const int count = hero.levelsSetup ? static_cast<int>(hero.levelsSetup->levelModifiers.size()) : 0;
    std::string row;
    for (int i = 0; i <= count; ++i) {
        if (i > 0) row += kSeparator;
        const std::string value = std::to_string(pick(hero.GetStatsForLevel(i)));
        // Indices start at 0 and stored levels at 1: with two modifiers, level 3 marks i = 2, the
        // last value. Level 0, or one above count + 1, marks nothing.
        row += i + 1 == storedLevel ? kHighlightOpen + value + kHighlightClose : value;
    }
    return row;
}

void StatsDescriptionUI::Open(const SquadInfoPtr& hero) {
    gameObject().SetActive(true);
    // A null hero still shows the table, with its texts left as they were.
    if (!hero) return;
    const engine::Localization& texts = engine::Localization::Instance();
    HeroesManager* roster = HeroesManager::Instance();
    // With no manager the level is 0, so no value is highlighted.
    const int level = roster ? roster->GetLevel(hero) : 0;
    auto fill = [&](const engine::Ref<engine::Text>& title, const char* key,
                    const engine::Ref<engine::Text>& stats, int (*pick)(const UnitStats&)) {
        if (engine::Text* text = title.get()) text->set_text(texts.GetText(key) + ":");
        if (engine::Text* text = stats.get()) text->set_text(StatRow(*hero, level, pick));
    };
    // The pickers must stay captureless to convert to the plain function pointer that StatRow
    // takes.
    fill(healthTitle, kHealthKey, healthStats, [](const UnitStats& s) { return s.health; });
    fill(defenseTitle, kDefenseKey, defenseStats, [](const UnitStats& s) { return s.defense; });
    fill(damageTitle, kAttackKey, damageStats, [](const UnitStats& s) { return s.damage; });
}

void StatsDescriptionUI::Close() {
    gameObject().SetActive(false);
}

}  // namespace Tovarin
