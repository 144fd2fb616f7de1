/*
 * Builds the parts of the main canvas that frame its pages and ties the canvas manager to the
 * battle. BuildMainHud fills the shared CanvasManager first, then calls the builders, which hang
 * their UI objects under the screens' root or the fight page and create the shadow objects apart
 * from them. The battlefield's player unit goes both to the canvas manager and to the battle
 * buttons, so the two show the same army. The shadow manager and the hero bars' manager are added
 * to inactive objects, given their references and only then switched on.
 */
#include "scenes/main_hud.h"

#include <memory>
#include <string>

#include "battle/army/team_character.h"
#include "battle/hud/ability_button.h"
#include "battle/hud/hero_ability_button.h"
#include "battle/hud/hero_health_bars.h"
#include "battle/team/flag_ability.h"
#include "battle/team/hero_use_ability.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/hud/canvas_manager.h"
#include "shell/canvas/canvas_dpi_scaler.h"
#include "shell/canvas/screen_widgets.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// The pages of the bottom bar by index: 0 settings, 1 collection, 2 campaign (home), 3 missions, 4 arena.
constexpr const char* kPageButtonNames[] = {"SettingsTab", "CollectionTab", "CampaignTab", "MissionsTab",
                                            "ArenaTab"};

// Reads canvas.previousPage for the indicator's first position, so that must hold the start page
// by now. The buttons are appended: a second call would leave ten entries in mainButtons and a
// second bar.
void BuildBottomBar(MainScreens& screens, CanvasManager& canvas) {
    engine::GameObject* bar = UiObject("BottomBar", screens.root);
    // The position in mainButtons is the page's index, so the order of the names must match the
    // page numbers.
    for (const char* name : kPageButtonNames) canvas.mainButtons.emplace_back(UiObject(name, bar));
    auto* slider = UiObject("BottomBarIndicator", bar)->AddComponent<engine::Slider>();
    slider->set_minValue(0);
    // Five pages take the values 1 to 5 on a range of 0 to 6, which leaves one unit free at either
    // end. Page 2 gives 2 + 1 = 3, the middle of the bar.
    slider->set_maxValue(static_cast<float>(std::size(kPageButtonNames) + 1));
    slider->set_value(static_cast<float>(canvas.previousPage + 1));
    canvas.mainButtonsSlider = slider;
}

// Phones (about 5.5 inches) keep the authored width; tablets get a wider reference, so controls stay a
// comfortable size.
void BuildScaler(MainScreens& screens) {
    // The scaler is added first because the density component below holds a pointer to it. The
    // 1080 of the reference width is repeated in originalScale; change the two together.
    auto* scaler = screens.root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(engine::Vector2(1080, 1920));
    // Halfway between matching the width (0) and the height (1), so a screen of another shape than
    // 1080 by 1920 is scaled by both its sides.
    scaler->set_matchWidthOrHeight(0.5f);
    auto* dpi = screens.root->AddComponent<CanvasDPIScaler>();
    dpi->canvasScaler = scaler;
    dpi->originalScale = 1080;
    // The factor grows in a straight line with the size in inches: 1.0 at 5.5, 1.25 at 7.75 and
    // 1.5 at 10.
    dpi->inchesToScaleCurve = engine::AnimationCurve::Linear(5.5f, 1.0f, 10.0f, 1.5f);
}

void BuildShaderGlobals() {
    engine::GameObject::Create("ShadersManager")->AddComponent<ShadersManager>();

    engine::GameObject* cameraObject = engine::GameObject::Create("ShadowCamera");
    // The camera and the projector stay switched off here; the shadow manager gets them by
    // reference.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    cameraObject->transform().set_position(engine::Vector3(0, 30, 0));
    // A quarter turn about the x axis points the camera straight down from its height of 30.
    cameraObject->transform().set_localRotation(engine::Quaternion::Euler(90, 0, 0));
    engine::GameObject* projector = engine::GameObject::Create("ShadowProjector");
    projector->SetActive(false);
    engine::GameObject* shadowsObject = engine::GameObject::Create("ShadowManager");
    // Switched off before the component is added, so that its start-up code runs at the last line,
    // when the camera, the projector and the material are set.
    shadowsObject->SetActive(false);
    auto* shadows = shadowsObject->AddComponent<ShadowManager>();
    shadows->camera = camera;
    shadows->projector = projector;
    shadows->projectorMaterial = std::make_shared<engine::Material>("Projector/Shadow");
    shadowsObject->SetActive(true);
}

// A child stretched over its parent's whole rectangle.
engine::GameObject* FullChild(const char* name, engine::GameObject* parent) {
    // Anchors at the parent's two opposite corners with zero offsets make the child follow the
    // parent's size: under a 120 by 16 bar it is 120 by 16 too.
    engine::GameObject* child = UiObject(name, parent);
    engine::RectTransform* rect = engine::RectTransform::Ensure(*child);
    rect->set_anchorMin(engine::Vector2(0, 0));
    rect->set_anchorMax(engine::Vector2(1, 1));
    rect->set_offsetMin(engine::Vector2(0, 0));
    rect->set_offsetMax(engine::Vector2(0, 0));
    return child;
}

// A bar over a hero: a dark frame, the health filling it from the left in the side's colour, the level.
engine::Template HealthBar(const char* name, engine::Color fillColor) {
    // The colour is captured by value because the template keeps this function and may run it
    // after HealthBar has returned. Each run builds a whole bar with its own fill and level text.
    return engine::Template(name, [fillColor](engine::GameObject& object) {
        engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(120, 16));
        object.AddComponent<engine::Image>()->set_color(engine::Color(0.1f, 0.1f, 0.1f, 0.6f));
        auto* bar = object.AddComponent<HeroHealthBar>();
        auto* fill = FullChild("Fill", &object)->AddComponent<engine::Image>();
        // A filled image shows only the share given by its fill amount: at 0.25 the fill covers 30
        // of the bar's 120 units.
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->set_color(fillColor);
        bar->bar = fill;
        bar->levelText = MakeText("Level", &object);
    });
}

// A battle button's square in the fight page's bottom bar, clear of the switches and the pause button.
void PlaceBattleButton(engine::GameObject& button, float shareOfWidth) {
    constexpr float kSize = 120.0f;
    // The button's own face takes the taps, wherever its parts are laid.
    button.AddComponent<engine::Image>();
    // The x position is a share of the screen width in pixels, read once at this call. On a screen
    // 1080 wide, 0.48 gives 518.4 and 0.66 gives 712.8, so the centres lie 194.4 apart. Half of
    // kSize, 60, is the height of the centre.
    engine::RectTransform::Ensure(button)->set_sizeDelta(engine::Vector2(kSize, kSize));
    button.transform().set_position(
        engine::Vector3(static_cast<float>(engine::Screen::width()) * shareOfWidth, kSize / 2, 0));
}

// The fight page's buttons of the team abilities and the bars over the heroes. The abilities join the
// buttons when the team unit carries them.
void BuildBattleButtons(MainScreens& screens, TeamCharacter* team) {
    // Without a fight page, or with one that has no panel, nothing is built, the hero bars
    // included. A null team still gets both buttons, only without an ability.
    UIStateController::State* fightState = screens.controller->FindState("FightPage");
    if (!fightState || fightState->uiPanels.empty()) return;
    engine::GameObject* fight = &fightState->uiPanels.front()->gameObject();

    engine::GameObject* flagObject = UiObject(kFlagButton, fight);
    PlaceBattleButton(*flagObject, 0.48f);
    auto* flag = flagObject->AddComponent<FlagAbilityButton>();
    if (FlagAbility* ability = team ? team->GetAbility<FlagAbility>() : nullptr) flag->SetAbility(ability);
    flag->cooldownFill = UiObject("Cooldown", flagObject)->AddComponent<engine::Image>();
    flag->heroImage = UiObject("Icon", flagObject)->AddComponent<engine::Image>();
    flag->additionalInfo = MakeText("Count", flagObject, "0");
    flag->warriorAvatar = UiObject("Warrior", flagObject)->AddComponent<engine::Image>();
    flag->warriorSprite = "Icon_Reinforcement";
    flag->vipWarriorSprite = "Icon_Reinforcement_VIP";
    // The listener holds a Ref and tests it at each press, so a press after the component is gone
    // does nothing.
    flagObject->AddComponent<engine::Button>()->onClick.Add([flag = engine::Ref<FlagAbilityButton>(flag)] {
        if (flag) flag->UseAbility();
    });

    engine::GameObject* heroObject = UiObject(kHeroButton, fight);
    PlaceBattleButton(*heroObject, 0.66f);
    auto* hero = heroObject->AddComponent<HeroAbilityButton>();
    if (HeroUseAbility* ability = team ? team->GetAbility<HeroUseAbility>() : nullptr)
        hero->SetAbility(ability);
    hero->cooldownFill = UiObject("Cooldown", heroObject)->AddComponent<engine::Image>();
    hero->heroImage = UiObject("Portrait", heroObject)->AddComponent<engine::Image>();
    hero->healthBar = UiObject("Health", UiObject("HealthFrame", heroObject))->AddComponent<engine::Image>();
    hero->effect = UiObject("Ready", heroObject);
    heroObject->AddComponent<engine::Button>()->onClick.Add([hero = engine::Ref<HeroAbilityButton>(hero)] {
        if (hero) hero->UseAbility();
    });

    engine::GameObject* barsObject = UiObject("HeroBars", screens.root);
    // Kept inactive until both templates are in place, so the manager does not start up without
    // them.
    barsObject->SetActive(false);
    auto* bars = barsObject->AddComponent<HeroesHealthBarManager>();
    bars->healthBarTemplate = HealthBar("HeroBarGreen", engine::Color(0.2f, 0.85f, 0.25f, 1));
    bars->healthBarRedTemplate = HealthBar("HeroBarRed", engine::Color(0.9f, 0.2f, 0.15f, 1));
    barsObject->SetActive(true);
}

}  // namespace

// The canvas manager and the state controller are dereferenced without a test, so both must be set
// in screens. The canvas manager's links are filled before the builders run.
void BuildMainHud(MainScreens& screens, const Battlefield& battlefield) {
    CanvasManager& canvas = *screens.canvasManager;
    canvas.warManager = battlefield.war;
    canvas.battleManager = BattleManager::Instance();
    canvas.uiStateController = screens.controller;
    canvas.player.character = battlefield.player;
    canvas.enemy.character = battlefield.enemy;
    canvas.startBattleButton =
        FindPageButton(*screens.controller, "BattleSettingsPage", MainScreens::kFightButton);
    if (UIStateController::State* setup = screens.controller->FindState("BattleSettingsPage")) {
        engine::GameObject* page = &setup->uiPanels.front()->gameObject();
        engine::GameObject* counts = UiObject("ArmyCounts", page);
        canvas.player.armyCount = MakeText("PlayerArmyCount", counts, "0");
        canvas.enemy.armyCount = MakeText("EnemyArmyCount", counts, "0");
    }
    canvas.levelText = MakeText("Level", screens.root);
    BuildBottomBar(screens, canvas);
    BuildScaler(screens);

    // The inventory strip shows an advert below it for players without a high VIP tier; the strip
    // comes with the advertising, so there is none to hide yet.
    for (engine::ScrollRect* scroll : screens.root->GetComponentsInChildren<engine::ScrollRect>(true))
        if (scroll->gameObject().name() == "Scroll") scroll->gameObject().AddComponent<ScrollViewRoll>();

    BuildShaderGlobals();
    // Comes after the screens exist, since it looks up the fight page in the controller; the
    // abilities are taken from the same unit as canvas.player.character.
    BuildBattleButtons(screens, battlefield.player);
}

}  // namespace Tovarin::Scenes
