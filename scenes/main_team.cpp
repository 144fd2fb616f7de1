#include "scenes/main_team.h"

#include "battle/flow/war_manager.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/team/hero_use_ability.h"
#include "battle/team/speed_up_ability.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/main_screens.h"
#include "scenes/unit_templates.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

constexpr const char* kFightPage = "FightPage";
constexpr float kBarHeight = 120.0f;
constexpr float kButtonSize = 120.0f;
// Wide and deep enough for both 7 x 7 fields and the ground between them.
constexpr float kGroundWidth = 60.0f;
constexpr float kGroundDepth = 80.0f;
constexpr float kGroundThickness = 0.2f;

// A switch button on the fight page, in the bottom bar clear of the pause button.
engine::Button* MakeSwitchButton(const MainScreens& screens, const char* name, float shareOfWidth) {
    UIStateController::State* page = screens.controller ? screens.controller->FindState(kFightPage) : nullptr;
    if (!page || page->uiPanels.empty() || !page->uiPanels.front()) return nullptr;
    engine::Button* button = MakeButton(name, &page->uiPanels.front()->gameObject());
    engine::RectTransform::Ensure(button->gameObject())
        ->set_sizeDelta(engine::Vector2(kButtonSize, kBarHeight));
    button->transform().set_position(
        engine::Vector3(static_cast<float>(engine::Screen::width()) * shareOfWidth, kBarHeight / 2, 0));
    // The switch's own ability listens to the click; the panel button only follows the page.
    MakePanelButton(*button, "");
    return button;
}

// The field's cells take no taps once the war locks them, so the flag lands on a ground under both fields
// that is there only while a war runs (outside it, a press between the cells must still find nothing).
void BuildBattleGround() {
    WarManager* war = WarManager::Instance();
    if (!war) return;
    engine::GameObject* ground = engine::GameObject::Create("BattleGround");
    ground->transform().set_position(engine::Vector3(0, -kGroundThickness, 0));
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->set_size(engine::Vector3(kGroundWidth, kGroundThickness, kGroundDepth));
    box->set_enabled(false);
    engine::Ref<engine::BoxCollider> collider(box);
    war->Started.Add(
        [collider](WarManager*) {
            if (collider) collider->set_enabled(true);
        },
        ground);
    war->Ended.Add(
        [collider](WarManager*) {
            if (collider) collider->set_enabled(false);
        },
        ground);
}

}  // namespace

PlayerTeamAssets LoadPlayerTeamAssets(const ArmyContent& army, const AnimationContent& animations,
                                      const AudioContent* audio) {
    PlayerTeamAssets assets{FlagContent::LoadDefault(army), {}, {}};
    assets.warrior = MakeUnitTemplate(*assets.flag.warrior, animations, audio);
    assets.vipWarrior = MakeUnitTemplate(*assets.flag.vipWarrior, animations, audio);
    return assets;
}

void BuildPlayerTeam(engine::GameObject& team, const PlayerTeamAssets& assets, const MainScreens& screens) {
    auto* autoCast = engine::GameObject::Create("AutoCast", &team)->AddComponent<AutoAbility>();
    autoCast->on = "Icon_AutoCast_On";
    autoCast->off = "Icon_AutoCast_Off";
    autoCast->disabled = "Icon_AutoCast_Disabled";
    if (engine::Button* button = MakeSwitchButton(screens, "AutoCastButton", 0.12f)) {
        autoCast->button = button;
        autoCast->buttonImage = button->gameObject().GetComponent<engine::Image>();
        autoCast->autoCastText = button->gameObject().GetComponentInChildren<engine::Text>(true);
    }

    // The flag object stands in the world; the flag ability shows it during a war.
    engine::GameObject* flagObject = engine::GameObject::Create("RallyFlag");
    BuildBattleGround();
    auto* flag = engine::GameObject::Create("Flag", &team)->AddComponent<FlagAbility>();
    assets.flag.ApplyTo(*flag);
    flag->flag = &flagObject->transform();
    flag->warrior = assets.warrior;
    flag->vipWarrior = assets.vipWarrior;

    engine::GameObject::Create("HeroUse", &team)->AddComponent<HeroUseAbility>();

    auto* speedUp = engine::GameObject::Create("SpeedUp", &team)->AddComponent<SpeedUpAbility>();
    speedUp->on = "Icon_SpeedUp_On";
    speedUp->off = "Icon_SpeedUp_Off";
    speedUp->disabled = "Icon_SpeedUp_Disabled";
    if (engine::Button* button = MakeSwitchButton(screens, "SpeedUpButton", 0.3f)) {
        speedUp->button = button;
        speedUp->buttonImage = button->gameObject().GetComponent<engine::Image>();
    }
}

}  // namespace Tovarin::Scenes
