/*
 * Sets up the idle mine: a small world of points, a chest and a camera, plus the button, panel and
 * picture on the home page that belong to it. BuildMine creates these objects and hands them to
 * one PassiveReward component, which is switched on last, when its fields are filled. Miners come
 * from a pooled template built out of a unit blueprint. A placer on the same object lays out the
 * controls whenever the screen changes, and the campaign gets a callback that restarts the miners.
 */
#include "scenes/main_mine.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/unit_blueprint.h"
#include "battle/camera/passive_reward_camera.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/campaign/levels_manager.h"
#include "meta/mine/miner_ability.h"
#include "meta/mine/passive_reward.h"
#include "meta/wallet/receive_coins_view.h"
#include "scenes/main_screens.h"
#include "scenes/screen_size_watch.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {

namespace {

// The miners' world lies in a corner of the walkable plane, well away from both armies' fields.
const engine::Vector3 kMinePoint(80, 0, 80);
// The order matters: a point's index here is its index in the mine's targets. The last one, index
// 3, is also where the chest and its coin pile stand, so moving it moves them too.
const engine::Vector3 kWaypoints[] = {{84, 0, 80}, {88, 0, 84}, {88, 0, 88}, {80, 0, 86}};
constexpr int kPooledMiners = 8;

// Describes a miner as a unit with an agent, a model and one child object that carries the
// ability. If the content has no "Swordsman" model, the blueprint is left without one. The child
// is filled in by a lambda that holds its own shared pointer to the run animation, so the
// animation lives as long as the template may still need it.
engine::Template MinerTemplate(const AnimationContent& animations) {
    UnitBlueprint miner;
    miner.name = "Miner";
    miner.agent = UnitBlueprint::Agent{};
    const std::shared_ptr<const CharacterAnimationType> run = animations.FindType("Run");
    if (const AnimationContent::Model* model = animations.FindModel("Swordsman"))
        miner.model =
            UnitBlueprint::Model{model->animatorType, model->animations, animations.AtlasMaterial()};
    miner.children.push_back(
        {"Miner", [run](engine::GameObject& object) {
             auto* gold =
                 engine::GameObject::Create("GoldEffect", &object)->AddComponent<engine::ParticleSystem>();
             // The effect must not start by itself when a miner appears; the ability holds it.
             gold->main().playOnAwake = false;
             auto* ability = object.AddComponent<MinerAbility>();
             ability->goldEffect = gold;
             ability->walkAnimation = run;
             ability->runAnimation = run;
         }});
    return MakeUnitTemplate(std::move(miner));
}

// The mine button sits over the settings button, a row above the home page's bottom bar; the panel's
// amounts and buttons in rows over the middle of the screen.
constexpr float kBarHeight = 120.0f;
constexpr float kButtonWidth = 260.0f;
// The slot is a fraction of the screen's width and the rows are fractions of its height, unlike
// the sizes above. On a screen 1080 high the panel's buttons sit at y 432.
constexpr float kBarSlot = 0.12f;
constexpr float kPanelRow = 0.4f;
constexpr float kAmountsRow = 0.52f;
constexpr float kRatesRow = 0.6f;
constexpr float kViewRow = 0.26f;
const engine::Vector2 kViewSize(480, 270);

// Positions are set in screen pixels, while sizes go into sizeDelta without the canvas scale. The
// references may be empty: each control is checked and skipped if it is missing.
class MineControlsPlacer final : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> open;
    engine::Ref<engine::Button> claim;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::RawImage> view;
    // Soft then hard, amounts then rates.
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ref<engine::Canvas> canvas;

  protected:
    void LateUpdate() override {
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        // Everything below waits for a change of size or scale, so a control moved by other code
        // stays where it was put until then.
        if (!screen_.Changed(scale)) return;
        const float width = static_cast<float>(screen_.width());
        const float row = static_cast<float>(screen_.height()) * kPanelRow;
        // The height follows the bar instead of the screen: 120 * 1.75 gives 210 pixels at scale 1
        // and 420 at scale 2.
        Place(open.get(), width * kBarSlot, kBarHeight * scale * 1.75f);
        Place(claim.get(), width * 0.35f, row);
        Place(close.get(), width * 0.65f, row);
        if (engine::RawImage* image = view.get())
            image->transform().set_position(
                engine::Vector3(width / 2, static_cast<float>(screen_.height()) * kViewRow, 0));
        for (size_t i = 0; i < texts.size(); ++i) {
            engine::Text* text = texts[i].get();
            if (!text) continue;
            engine::RectTransform::Ensure(text->gameObject())
                ->set_sizeDelta(engine::Vector2(kButtonWidth, 50));
            // The index picks the cell: 0 and 1 go to the amounts row, 2 and 3 to the rates row,
            // with even ones on the left. Index 2, the soft rate, lands at 0.35 of the width in
            // the rates row.
            const float y = static_cast<float>(screen_.height()) * (i < 2 ? kAmountsRow : kRatesRow);
            text->transform().set_position(engine::Vector3(width * (i % 2 == 0 ? 0.35f : 0.65f), y, 0));
        }
    }

  private:
    static void Place(engine::Button* button, float x, float y) {
        if (!button) return;
        engine::RectTransform::Ensure(button->gameObject())
            ->set_sizeDelta(engine::Vector2(kButtonWidth, kBarHeight));
        button->transform().set_position(engine::Vector3(x, y, 0));
    }

    ScreenSizeWatch screen_;
};

// The position is set after the parent, so callers pass the same world coordinates for points
// under the chest as for points under the mine world.
engine::Transform* Point(const std::string& name, engine::Vector3 position, engine::GameObject* parent) {
    engine::GameObject* point = engine::GameObject::Create(name, parent);
    point->transform().set_position(position);
    return &point->transform();
}

}  // namespace

void BuildMine(MainScreens& screens, const AnimationContent& animations) {
    engine::GameObject* world = engine::GameObject::Create("MineWorld");
    engine::GameObject* mineObject = engine::GameObject::Create("PassiveReward");
    // Kept inactive while the fields are filled, so that the components do not start work on a
    // half-built mine. The last line of the function switches it on.
    mineObject->SetActive(false);
    auto* mine = mineObject->AddComponent<PassiveReward>();
    mine->mine = Point("Mine", kMinePoint, world);
    for (int i = 0; i < static_cast<int>(std::size(kWaypoints)); ++i)
        mine->targets.emplace_back(Point("Waypoint" + std::to_string(i), kWaypoints[i], world));
    mine->mineContainer = &engine::GameObject::Create("Miners", world)->transform();
    mine->minerTemplate = MinerTemplate(animations);
    // The pool is registered for the very template the mine stores, so that miners taken by that
    // template come out of it.
    LifetimeManagement::LifetimePool::AddPool(mine->minerTemplate, kPooledMiners);

    engine::GameObject* chest = engine::GameObject::Create("Chest", world);
    chest->transform().set_position(kWaypoints[3]);
    // The chest bounces on every delivery.
    auto chestGraph = std::make_shared<engine::StateGraph>("Chest");
    // "Add" names both a state and the trigger that leads to it, and the trigger works from any
    // state.
    chestGraph->AddState("Idle").AddState("Add").AddTrigger("Add").SetDefaultState("Idle");
    chestGraph->AddAnyStateTransition("Add", "Add", true);
    auto* chestAnimator = chest->AddComponent<engine::Animator>();
    chestAnimator->SetGraph(chestGraph);
    mine->chestAnimator = chestAnimator;
    // The coin pile moves between these two points, which are one unit apart in height. It starts
    // at the lower one, and a half-full mine puts it 0.5 above that.
    mine->min = Point("CoinsMin", kWaypoints[3], chest);
    mine->max = Point("CoinsMax", kWaypoints[3] + engine::Vector3(0, 1, 0), chest);
    mine->coins = Point("Coins", kWaypoints[3], chest);

    // The menu's view of the mine, looking down on it from the side of the chest.
    engine::GameObject* cameraObject = engine::GameObject::Create("PassiveRewardCamera", world);
    cameraObject->SetActive(false);
    cameraObject->transform().set_position(kMinePoint + engine::Vector3(4, 12, -8));
    cameraObject->transform().set_localRotation(engine::Quaternion::Euler(50, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* fitter = cameraObject->AddComponent<PassiveRewardCamera>();
    fitter->rewardCamera = camera;
    fitter->tabletFov = 50.0f;
    fitter->fovToggleValue = 1.5f;
    cameraObject->SetActive(true);
    mine->renderCamera = camera;
    // The pages on which the camera may render; on others, and in battle, it is switched off.
    mine->enableStates = {"HomePage"};

    // The home page's mine button and its panel, and the view of the mine.
    engine::GameObject* home = &screens.homePage->gameObject();
    engine::GameObject* viewObject = UiObject("MineView", home);
    engine::RectTransform::Ensure(*viewObject)->set_sizeDelta(kViewSize);
    auto* view = viewObject->AddComponent<engine::RawImage>();
    // A picture only: taps go through to whatever is under it.
    view->raycastTarget = false;
    // Nothing draws the mine's camera into the texture yet: the view stays clear instead of showing a
    // blank box over the home page.
    view->set_color(engine::Color(1, 1, 1, 0));
    mine->renderImage = view;
    engine::Button* open = MakeButton(kMineButton, home, "Mine");
    engine::GameObject* panel = UiObject("MinePanel", home);
    // The open button hangs on the home page itself, so it can still be pressed while the panel is
    // hidden. Claim and close are inside the panel and hide with it.
    panel->SetActive(false);
    mine->softRewardInHourText = MakeText("SoftInHour", panel);
    mine->hardRewardInHourText = MakeText("HardInHour", panel);
    mine->softRewardText = MakeText("SoftReward", panel);
    mine->hardRewardText = MakeText("HardReward", panel);
    engine::Button* claim = MakeButton(kClaimMineButton, panel, "Claim");
    engine::Button* close = MakeButton(kCloseMineButton, panel, "Close");
    MakePanelButton(*open, "", [panel] { panel->SetActive(true); });
    // No action is given here, unlike for the other two: the mine receives this button as
    // rewardButton below.
    MakePanelButton(*claim, "");
    MakePanelButton(*close, "", [panel] { panel->SetActive(false); });
    mine->openPassiveRewardButton = open;
    mine->rewardButton = claim;
    mine->closePassiveRewardButton = close;
    mine->receiveCoinsView = ReceiveCoinsView::Instance();
    auto* placer = mineObject->AddComponent<MineControlsPlacer>();
    placer->open = open;
    placer->claim = claim;
    placer->close = close;
    placer->view = view;
    // Must keep the order the placer expects, soft before hard and amounts before rates, since it
    // places each text by its index.
    placer->texts = {mine->softRewardText, mine->hardRewardText, mine->softRewardInHourText,
                     mine->hardRewardInHourText};
    placer->canvas = screens.canvas;

    if (LevelsManager* campaign = LevelsManager::Instance())
        campaign->updateMiners = [] {
            // Looks the mine up at each call and captures nothing, so the callback holds no
            // pointer to a mine that may be gone.
            if (PassiveReward* current = PassiveReward::Instance()) current->UpdateMiners();
        };
    mineObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
