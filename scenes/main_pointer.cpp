#include "scenes/main_pointer.h"

#include "battle/army/army_cell.h"
#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/event_system.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "meta/editor/inventory_panel.h"
#include "scenes/collection_screens.h"
#include "scenes/main_arena.h"
#include "scenes/main_card_shop.h"
#include "scenes/main_hud.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_missions.h"
#include "scenes/main_quests.h"
#include "scenes/main_rate_us.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/main_trophy_road.h"
#include "scenes/main_vip.h"
#include "scenes/screen_size_watch.h"

namespace Tovarin::Scenes {

namespace {

// Where the pages' buttons sit: in a bar along the bottom edge, below the player's field, so that a tap on
// a button never lands on a cell behind it (cells hear presses under screen controls too).
struct Placement {
    const char* page;
    const char* button;
    float x;  // share of the screen's width
    float width = 260.0f;
    int row = 0;  // 0 is the bar along the bottom edge, 1 the row above it
};
constexpr float kSquare = 120.0f;
constexpr float kBoxButtonWidth = 140.0f;
constexpr Placement kPlacements[] = {
    {"HomePage", MainScreens::kSettingsButton, 0.12f},
    {"HomePage", kShopButton, 0.37f, 220.0f},
    {"HomePage", MainScreens::kPlayButton, 0.62f},
    // The boxes in a row of their own above the bar: six buttons do not fit across a phone.
    {"HomePage", kTroopBoxButton, 0.31f, kBoxButtonWidth, 1},
    {"HomePage", kHeroBoxButton, 0.69f, kBoxButtonWidth, 1},
    {"HomePage", kQuestsButton, 0.88f, 260.0f, 1},
    {"HomePage", CollectionScreens::kCollectionButton, 0.88f},
    // The VIP page, the VIP bonus and the no-ads offer in a row over the boxes.
    {"HomePage", kVipButton, 0.31f, kBoxButtonWidth, 2},
    {"HomePage", kNoAdsButton, 0.5f, kBoxButtonWidth, 2},
    {"HomePage", kVipBonusButton, 0.69f, kBoxButtonWidth, 2},
    // Row 3 clear of the mine window's claim and close buttons, which stand there while it is open.
    {"HomePage", kMissionsButton, 0.88f, 220.0f, 3},
    {kMissionsPage, MainScreens::kBackButton, 0.12f},
    // Row 3: the mine button stands between rows 1 and 2 at this x.
    {"HomePage", kTrophyRoadButton, 0.12f, kBoxButtonWidth, 3},
    {"HomePage", kRateUsButton, 0.88f, kBoxButtonWidth, 2},
    // Above the home page's rows: the prompt also opens over the home page.
    {kRateUsPage, kRateUsLaterButton, 0.31f, kBoxButtonWidth, 4},
    {kRateUsPage, kRateUsBadButton, 0.5f, kBoxButtonWidth, 4},
    {kRateUsPage, kRateUsGoodButton, 0.69f, kBoxButtonWidth, 4},
    {"HomePage", kArenaButton, 0.12f, 160.0f, 4},
    {kArenaPage, MainScreens::kBackButton, 0.12f},
    {kArenaPage, kArenaChallengeButton, 0.5f, 300.0f},
    {kArenaPage, kArenaRenameButton, 0.88f},
    {kArenaPage, kTerritoryButton, 0.88f, 260.0f, 1},
    {kTerritoryPage, MainScreens::kBackButton, 0.12f},
    {kVipPage, MainScreens::kBackButton, 0.12f},
    {kVipPage, kVipRoadUnlockButton, 0.5f},
    {kVipBonusPage, MainScreens::kBackButton, 0.12f},
    {kVipBonusPage, kVipClaimButton, 0.5f},
    {kNoAdsPage, MainScreens::kBackButton, 0.12f},
    {kNoAdsPage, kNoAdsBuyButton, 0.5f},
    {kNoAdsPage, kRestorePurchasesButton, 0.88f},
    {"BattleSettingsPage", MainScreens::kBackButton, 0.12f},
    {"BattleSettingsPage", MainScreens::kBuyCardButton, 0.5f},
    {"BattleSettingsPage", MainScreens::kFightButton, 0.88f},
    {"FightPage", "AutoCastButton", 0.12f, kSquare},
    {"FightPage", "SpeedUpButton", 0.3f, kSquare},
    {"FightPage", kFlagButton, 0.48f, kSquare},
    {"FightPage", kHeroButton, 0.66f, kSquare},
    {"FightPage", MainScreens::kPauseButton, 0.88f},
    {"PausePage", MainScreens::kRestartButton, 0.3f},
    {"PausePage", MainScreens::kResumeButton, 0.7f},
    {"ResultPage", MainScreens::kTripleRewardButton, 0.3f},
    {"ResultPage", MainScreens::kContinueButton, 0.7f},
    {MainScreens::kSettingsPage, MainScreens::kBackButton, 0.12f},
    {MainScreens::kSettingsPage, MainScreens::kMusicButton, 0.4f},
    {MainScreens::kSettingsPage, MainScreens::kSFXButton, 0.68f},
    {CollectionScreens::kPage, MainScreens::kBackButton, 0.12f},
    {kShopPage, MainScreens::kBackButton, 0.12f},
    {CollectionScreens::kTroopsView, MainScreens::kBackButton, 0.12f},
    {kLuckyTimePage, kLuckyContinueButton, 0.5f},
    {kFastBuyPage, MainScreens::kBackButton, 0.12f},
    {kLootBoxPanelPage, MainScreens::kBackButton, 0.12f},
    {kLootBoxPanelPage, kLootBoxVideoButton, 0.4f},
    {kLootBoxPanelPage, kLootBoxGemsButton, 0.68f},
};
constexpr float kBarHeight = 120.0f;
constexpr float kInventoryHeight = 200.0f;
// The coin bar along the top edge, over the inventory.
constexpr float kTopBarHeight = 64.0f;

// Places in screen pixels with sizes in canvas units, so the bar and the inventory stay at the screen's
// edges whatever the canvas scale (a window of any size).
void PlaceControls(const MainScreens& screens) {
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    float scale = screens.canvas ? screens.canvas->scaleFactor() : 1.0f;
    if (screens.controller)
        for (const Placement& placement : kPlacements)
            if (engine::Button* button =
                    FindPageButton(*screens.controller, placement.page, placement.button)) {
                engine::RectTransform* rect = engine::RectTransform::Ensure(button->gameObject());
                rect->set_sizeDelta(engine::Vector2(placement.width, kBarHeight));
                button->transform().set_position(
                    engine::Vector3(width * placement.x, kBarHeight * scale * (placement.row + 0.5f), 0));
            }
    // The inventory along the top edge, above the player's field.
    if (InventoryPanel* panel = screens.inventoryPanel) {
        engine::RectTransform* rect = engine::RectTransform::Ensure(panel->gameObject());
        rect->set_sizeDelta(engine::Vector2(width / scale, kInventoryHeight));
        panel->transform().set_position(
            engine::Vector3(width / 2, height - (kTopBarHeight + kInventoryHeight / 2) * scale, 0));
    }
    // The tiles side by side, each where a finger can reach it.
    if (engine::Transform* list = screens.inventoryList;
        list && !list->gameObject().GetComponent<engine::LayoutGroup>())
        list->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
}

// Places the controls again whenever the screen's size or the canvas scale changes.
class ControlPlacer final : public engine::Behaviour {
  public:
    explicit ControlPlacer(const MainScreens& screens) : screens_(screens) {}

  protected:
    void LateUpdate() override {
        float scale = screens_.canvas ? screens_.canvas->scaleFactor() : 1.0f;
        if (!screen_.Changed(scale)) return;
        PlaceControls(screens_);
    }

  private:
    MainScreens screens_;
    ScreenSizeWatch screen_;
};

}  // namespace

// Call once per scene: only the raycaster is checked for, while the event system and the placer
// are added on every call.
void BuildPointerInput(const MainScreens& screens) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    if (screens.root && !screens.root->GetComponent<engine::GraphicRaycaster>())
        screens.root->AddComponent<engine::GraphicRaycaster>();
    PlaceControls(screens);
    if (screens.root) screens.root->AddComponent<ControlPlacer>(screens);
}

// The world rectangle serves as screen pixels because PlaceControls also sets world positions in
// pixels.
engine::Vector2 ScreenPointOf(const engine::RectTransform& control) {
    return control.worldRect().center();
}

bool ScreenPointOf(const ArmyCell& cell, engine::Vector2& point) {
    // The battle's own camera goes first and the main camera is the fallback; with neither, point
    // is left untouched.
    engine::Camera* camera = GameStateController::DefaultCamera();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return false;
    engine::Vector3 at = camera->WorldToScreenPoint(cell.transform().position());
    point = engine::Vector2(at.x, at.y);
    return true;
}

// Press and release are separate steps, so a tap takes two frames.
PointerGesture PointerGesture::Tap(engine::Vector2 at, int pointerId) {
    PointerGesture gesture;
    gesture.pointerId_ = pointerId;
    gesture.steps_ = {{Kind::Press, at}, {Kind::Release, at}};
    return gesture;
}

// Makes holdFrames + moveFrames + 2 steps: a hold of 1 and 5 moves take 8 frames. With moveFrames
// 0 the loop is skipped, so nothing is divided by zero and the release jumps straight to the end
// point.
PointerGesture PointerGesture::Drag(engine::Vector2 from, engine::Vector2 to, int holdFrames, int moveFrames,
                                    int pointerId) {
    PointerGesture gesture;
    gesture.pointerId_ = pointerId;
    gesture.steps_.push_back({Kind::Press, from});
    for (int i = 0; i < holdFrames; ++i) gesture.steps_.push_back({Kind::Hold, from});
    // Counting from 1 makes the first move leave the start and the last one land exactly on the
    // end: 5 moves give 0.2, 0.4, 0.6, 0.8 and 1.
    for (int i = 1; i <= moveFrames; ++i)
        gesture.steps_.push_back(
            {Kind::Move,
             engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames))});
    gesture.steps_.push_back({Kind::Release, to});
    return gesture;
}

bool PointerGesture::Feed() {
    if (next_ >= steps_.size()) {
        // One past the size marks the gesture as finished, while next_ equal to the size means the
        // release is queued but its frame may not have run. For a tap, next_ goes 1, 2, 3 and the
        // third call returns false; further calls change nothing.
        next_ = steps_.size() + 1;
        return false;
    }
    const Step& step = steps_[next_++];
    switch (step.kind) {
        case Kind::Press:
            engine::InputScript::PressPointer(pointerId_, step.position);
            break;
        // Queues nothing, so the pointer stays pressed where it was, yet the step still uses up a
        // frame.
        case Kind::Hold:
            break;
        case Kind::Move:
            engine::InputScript::MovePointer(pointerId_, step.position);
            break;
        case Kind::Release:
            engine::InputScript::ReleasePointer(pointerId_, step.position);
            break;
    }
    return true;
}

}  // namespace Tovarin::Scenes
