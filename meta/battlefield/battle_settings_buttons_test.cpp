/*
 * Checks the two buttons of the battle-setup page against the wallet level and the kind of the
 * current source. Both buttons refresh in OnEnable, so the tests change the state first and then
 * activate the object; clicks are read back as triggers set on the fixture's screen graph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/battlefield/battle_settings_back_button.h"
#include "meta/battlefield/battle_settings_fight_button.h"
#include "meta/battlefield/battlefield_test_fixture.h"

namespace Tovarin::battlefield_test {
namespace {

class BattleSettingsButtonsTest : public BattlefieldFixture {
  protected:
    BattleSettingsButtonsTest() { MakeBattleManager(nullptr); }

    BattleSettingsBackButton* MakeBack() {
        engine::GameObject* object = engine::GameObject::Create("Back");
        // Inactive while it is assembled, so OnEnable first runs with the image and trigger names
        // in place.
        object->SetActive(false);
        auto* back = object->AddComponent<BattleSettingsBackButton>();
        back->levelsTrigger = "Levels";
        back->arenaTrigger = "Arena";
        back->missionsTrigger = "Missions";
        back->image = object->AddComponent<engine::Image>();
        return back;
    }
};

TEST_F(BattleSettingsButtonsTest, BackButtonShowsFromTheSecondLevelAndReturnsToTheMode) {
    BattleSettingsBackButton* back = MakeBack();
    for (int level : {0, 1, 5}) {
        SCOPED_TRACE(level);
        ours.wallet->SetCurrentLevel(level);
        back->gameObject().SetActive(true);
        // Levels count from 0, so 0 is the first level and hides the picture, while 1 already
        // shows it.
        EXPECT_EQ(back->image->enabled(), level > 0);
        back->gameObject().SetActive(false);
    }

    back->OnClick();  // no source
    EXPECT_EQ(SetModeTriggers(), std::vector<std::string>{});

    struct Case {
        ArmySetupSourceKind kind;
        std::vector<std::string> triggers;
    };
    const Case cases[] = {{ArmySetupSourceKind::Campaign, {"Levels"}},
                          {ArmySetupSourceKind::Arena, {"Arena"}},
                          {ArmySetupSourceKind::Missions, {"Missions"}},
                          {ArmySetupSourceKind::Other, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        manager->SetEnemySetupSource(MakeSource("Mode", c.kind));
        // The graph has no transitions that use up these triggers, so without the reset the Arena
        // case would still find "Levels" set beside "Arena".
        for (const std::string& trigger : kModeTriggers) pages->ResetTrigger(trigger);
        back->OnClick();
        EXPECT_EQ(SetModeTriggers(), c.triggers);
    }
}

TEST_F(BattleSettingsButtonsTest, FightButtonNamesTheCampaignLevel) {
    engine::GameObject* object = engine::GameObject::Create("Fight");
    object->SetActive(false);
    auto* fight = object->AddComponent<BattleSettingsFightButton>();
    fight->text = object->AddComponent<engine::Text>();
    ours.wallet->SetCurrentLevel(7);

    struct Case {
        bool hasSource;
        ArmySetupSourceKind kind;
        const char* text;
    };
    // The wallet stays at level 7 throughout: only the Campaign kind shows it, as 7 + 1, and the
    // last case covers having no source at all.
    const Case cases[] = {{true, ArmySetupSourceKind::Campaign, "Level 8"},
                          {true, ArmySetupSourceKind::Arena, "Battle"},
                          {true, ArmySetupSourceKind::Missions, "Battle"},
                          {false, ArmySetupSourceKind::Other, "Battle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        manager->SetEnemySetupSource(c.hasSource ? MakeSource("Mode", c.kind) : nullptr);
        // Activation is what rewrites the label; changing the source alone leaves the old text.
        object->SetActive(true);
        EXPECT_EQ(fight->text->text(), c.text);
        object->SetActive(false);
    }
}

}  // namespace
}  // namespace Tovarin::battlefield_test
