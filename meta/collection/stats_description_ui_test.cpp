#include "meta/collection/stats_description_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/army/unit_levels_setup.h"
#include "engine/storage/settings_store.h"
#include "meta/collection/hero_view_panel.h"

namespace Tovarin {
namespace {

// Base 100 health, 2 defence, 10 damage; two steps of ×2 health, +1 defence, ×1.5 damage.
std::shared_ptr<SquadInfo> TwoStepHero() {
    auto hero = std::make_shared<SquadInfo>("Tester");
    hero->unitStats = UnitStats{100, 2, 10, 1.0f};
    auto setup = std::make_shared<UnitLevelsSetup>();
    setup->levelModifiers = {{2.0f, 1.5f, 1.0f}, {2.0f, 1.5f, 1.0f}};
    hero->levelsSetup = setup;
    return hero;
}

int Health(const UnitStats& stats) {
    return stats.health;
}

// The table lists stat indices 0 .. step count and highlights the one the stored level fights at.
TEST(StatsDescriptionUITest, TheRowHighlightsTheFightingLevelOnly) {
    const auto hero = TwoStepHero();
    struct Case {
        int storedLevel;
        const char* row;
    };
    const Case cases[] = {
        {0, "100 / 200 / 400"},
        {1, "<color=#482812>100</color> / 200 / 400"},
        {3, "100 / 200 / <color=#482812>400</color>"},
        {4, "100 / 200 / 400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatsDescriptionUI::StatRow(*hero, c.storedLevel, &Health), c.row) << c.storedLevel;
}

// The panel's numbers follow the same level (stored − 1), kept within the steps; the price is free until
// the first upgrade is made, then level × 2000.
TEST(StatsDescriptionUITest, ThePanelIndexAndPriceFollowTheStoredLevel) {
    const auto hero = TwoStepHero();
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {7, 1}};
    for (const auto& [level, index] : expected)
        EXPECT_EQ(HeroViewPanel::ShownStatIndex(*hero, level), index) << level;

    engine::SettingsStore settings;
    engine::SettingsStore::Scope scope(settings);
    EXPECT_EQ(HeroViewPanel::UpgradePrice(3), 0);
    settings.SetInt(HeroViewPanel::kFirstUpgradeKey, 1);
    EXPECT_EQ(HeroViewPanel::UpgradePrice(1), 2000);
    EXPECT_EQ(HeroViewPanel::UpgradePrice(3), 6000);
}

}  // namespace
}  // namespace Tovarin
