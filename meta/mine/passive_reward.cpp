/*
 * Turns the time since a stored claim into coins and shows that accrual as text, a chest level and
 * a crew of miners. UpdateMiners derives the hourly rates from the wallet's level, and CheckReward
 * combines them with the elapsed hours into softReward and hardReward. GetReward restarts the
 * period and raises onGetReward, through which Pay hands out those amounts. Cloud-clock ticks move
 * the coin pile and, while the panel is open, refresh the amounts. Game state and screen events
 * decide when the mine's camera renders.
 */
#include "meta/mine/passive_reward.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/flow/game_state_controller.h"
#include "engine/math/quaternion.h"
#include "engine/storage/settings_store.h"
#include "engine/text/composite_format.h"
#include "engine/time/player_registry.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    return InventoryManager::PlayerBag();
}

// Clamps while still in double, because converting an out-of-range double to int is undefined.
// Negative values become 0.
int CappedFloor(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(std::floor(value), 0.0, kMax));
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* shown = text.get()) shown->set_text(std::move(value));
}

}  // namespace

PassiveReward* PassiveReward::Instance() {
    using Registry = engine::PlayerRegistry<PassiveReward>;
    if (PassiveReward* kept = Registry::Get()) return kept;
    PassiveReward* found = engine::FindObjectOfType<PassiveReward>();
    // A failed search stores null, so the next call searches again.
    Registry::Set(found);
    return found;
}

MineAccrual PassiveReward::Accrue(double hours, int softInHour, int hardInHour) {
    MineAccrual accrual;
    hours = std::clamp(hours, 0.0, kMaxHours);
    const double soft = hours * softInHour;
    // Whole soft coins decide whether there is anything to claim: with less than one, the hard
    // amount stays 0 too, whatever its rate. At 600 an hour the first coin takes 6 seconds.
    if (CappedFloor(soft) <= 0) return accrual;
    accrual.soft = CappedFloor(soft);
    accrual.hard = CappedFloor(hours * hardInHour);
    accrual.available = true;
    return accrual;
}

void PassiveReward::Initialize() {
    LifetimeBehaviour::Initialize();
    engine::PlayerRegistry<PassiveReward>::Set(this);
    if (engine::Button* open = openPassiveRewardButton.get())
        open->onClick.Add<&PassiveReward::OpenPanel>(this);
    if (engine::Button* close = closePassiveRewardButton.get())
        close->onClick.Add<&PassiveReward::ClosePanel>(this);
    if (engine::Button* claim = rewardButton.get()) claim->onClick.Add<&PassiveReward::GetReward>(this);
    // Payment hangs on the object's own event, so GetReward pays only through Invoke.
    onGetReward.Add<&PassiveReward::Pay>(this);
    // Must come before the CheckReward below, which needs the hourly rates set here.
    UpdateMiners();
    if (CloudTimeManager* clock = CloudTimeManager::Instance()) {
        clock->onLoadTimeData.Add<&PassiveReward::CheckReward>(this);
        clock->AddOnTickListener<&PassiveReward::UpdateChest>(this);
    }
    if (GameStateController* states = GameStateController::Instance()) {
        states->onChangeState.Add<&PassiveReward::OnGameStateChanged>(this);
        // The event reports only later changes, so the camera is set once from the current state.
        OnGameStateChanged(states->currentState);
    }
    if (UIStateController* screens = UIStateController::Instance())
        screens->onChangeState.Add<&PassiveReward::OnScreenChanged>(this);
    CheckReward();
}

void PassiveReward::Dispose() {
    // Each holder is left on its own: one already gone (the game is closing) does not keep the others.
    if (CloudTimeManager* clock = CloudTimeManager::Registered()) {
        clock->onLoadTimeData.Remove<&PassiveReward::CheckReward>(this);
        clock->RemoveOnTickListener<&PassiveReward::UpdateChest>(this);
        // OpenPanel adds this listener; it is still attached if the panel is open at disposal.
        clock->RemoveOnTickListener<&PassiveReward::CheckReward>(this);
    }
    if (GameStateController* states = engine::PlayerRegistry<GameStateController>::Get())
        states->onChangeState.Remove<&PassiveReward::OnGameStateChanged>(this);
    if (UIStateController* screens = engine::FindObjectOfType<UIStateController>(true))
        screens->onChangeState.Remove<&PassiveReward::OnScreenChanged>(this);
    onGetReward.Remove<&PassiveReward::Pay>(this);
    if (renderTexture) renderTexture->Release();
    renderTexture.reset();
    // Another mine may have registered since; its entry must stay.
    if (engine::PlayerRegistry<PassiveReward>::Get() == this)
        engine::PlayerRegistry<PassiveReward>::Set(nullptr);
    LifetimeBehaviour::Dispose();
}

void PassiveReward::OnEnable() {
    LifetimeBehaviour::OnEnable();
    // The size may not be known yet; LateUpdate then retries until a texture is made.
    textureWanted = !PrepareRenderTexture();
}

void PassiveReward::LateUpdate() {
    // An image not laid out yet has no size, and a texture of no pixels cannot exist: try again later.
    if (textureWanted) textureWanted = !PrepareRenderTexture();
}

bool PassiveReward::PrepareRenderTexture() {
    engine::RawImage* image = renderImage.get();
    // Without an image or its rect there is nothing to make, and true ends the retries.
    if (!image) return true;
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return true;
    const engine::Rect area = rect->rect();
    const double width = std::ceil(static_cast<double>(area.width));
    const double height = std::ceil(static_cast<double>(area.height));
    // Written as a negated range so that a NaN size, which fails every comparison, is refused as
    // well.
    if (!(width >= 1 && height >= 1 && width <= engine::Texture::kMaxSize &&
          height <= engine::Texture::kMaxSize))
        return false;
    if (renderTexture) renderTexture->Release();
    renderTexture = std::make_unique<engine::RenderTexture>(static_cast<int>(width), static_cast<int>(height),
                                                            kViewDepthBits);
    renderTexture->set_name(kViewTextureName);
    renderTexture->Create();
    image->texture = kViewTextureName;
    return true;
}

void PassiveReward::UpdateMiners() {
    if (minersRoutine) StopRoutine(minersRoutine);
    minersRoutine = {};
    minersRunning = false;
    BagAbility* wallet = Wallet();
    const int level = wallet ? wallet->CurrentLevel() : 0;
    // Integer division: the hard rate rises once every ten levels. At level 25 with hardCoef 3 it
    // is 3 x 2 + 2 = 8 an hour.
    levelsMult = level / 10;
    // In 64 bits and capped: editor coefficients times a late level must not wrap.
    constexpr long long kMax = std::numeric_limits<int>::max();
    softCoinsInHour = static_cast<int>(std::min<long long>(kMax, 1LL * softCoef * level + kBaseSoftInHour));
    hardCoinsInHour =
        static_cast<int>(std::min<long long>(kMax, 1LL * hardCoef * levelsMult + kBaseHardInHour));
    // A routine is started only on an active object; otherwise the rates are still updated but no
    // miners are sent.
    if (isActiveAndEnabled()) {
        minersRunning = true;
        // One miner per 200 soft coins an hour, rounded down: the base rate of 600 gives 3, and so
        // does 750.
        minersRoutine = StartRoutine(SpawnMiners(softCoinsInHour / kSoftPerMiner));
    }
}

// Returns the previous crew to the pool before its first wait, including miners from a run that
// UpdateMiners cut short. New ones appear 0.5 s after the start and then 1.25 s apart, so they
// walk in a file instead of on top of each other.
engine::Routine PassiveReward::SpawnMiners(int count) {
    for (const engine::Ref<engine::GameObject>& miner : miners)
        if (engine::GameObject* out = miner.get()) LifetimeManagement::LifetimePool::RestoreInstance(out);
    miners.clear();
    co_await engine::WaitForSeconds{kFirstMinerDelay};
    for (int i = 0; i < count; ++i) {
        engine::Transform* from = mine.get();
        const engine::Vector3 position = from ? from->position() : engine::Vector3();
        engine::GameObject* miner = LifetimeManagement::LifetimePool::GetInstance(
            minerTemplate, mineContainer.get(), position, engine::Quaternion::identity);
        if (miner) miners.emplace_back(miner);
        co_await engine::WaitForSeconds{kMinerInterval};
    }
    // Reached one interval after the last miner, so MinersRunning tells whether spawning is in
    // progress, not whether miners exist.
    minersRunning = false;
}

bool PassiveReward::TryGetHours(double& hours) const {
    hours = 0;
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    if (!settings.HasKey(PASSIVE_REWARD)) return false;
    engine::DateTime last;
    if (!engine::DateTime::TryParseRoundTrip(settings.GetString(PASSIVE_REWARD), last)) return false;
    const double seconds = (CloudTimeManager::now() - last).TotalSeconds();
    // A stored time ahead of the clock gives a negative span, which counts as 0; 9 hours count as
    // 6.
    hours = std::clamp(seconds / 3600.0, 0.0, kMaxHours);
    return true;
}

void PassiveReward::StoreNow() {
    // The "O" format is what TryGetHours parses back; changing one without the other would make
    // stored claims unreadable.
    _lastClaimedTimeStr = CloudTimeManager::now().ToString(FMT);
    engine::SettingsStore::Current().SetString(PASSIVE_REWARD, _lastClaimedTimeStr);
}

// Recomputes the amounts from the stored time on each call instead of adding to them, so repeated
// calls do not pile up. Until the clock has loaded, the amounts shown are 0.
void PassiveReward::CheckReward() {
    SetText(softRewardInHourText, engine::Format(kRateFormat, softCoinsInHour));
    SetText(hardRewardInHourText, engine::Format(kRateFormat, hardCoinsInHour));
    CloudTimeManager* clock = CloudTimeManager::Registered();
    const bool clockHasTime = clock && clock->IsLoaded;
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    MineAccrual accrual;
    if (!settings.HasKey(PASSIVE_REWARD)) {
        // Starting the mine on a clock that has no time yet would date it to year one: wait for the time.
        if (clockHasTime) StoreNow();
    } else if (clockHasTime) {
        double hours = 0;
        if (TryGetHours(hours)) accrual = Accrue(hours, softCoinsInHour, hardCoinsInHour);
    }
    softReward = accrual.soft;
    hardReward = accrual.hard;
    rewardAvailable = accrual.available;
    SetText(softRewardText, std::to_string(softReward));
    SetText(hardRewardText, std::to_string(hardReward));
}

void PassiveReward::GetReward() {
    // Brings the amounts up to this moment, as the last refresh may be old.
    CheckReward();
    if (rewardAvailable) {
        // The new period is stored before the event is raised, so a listener that calls
        // CheckReward or GetReward finds no time left to claim again.
        StoreNow();
        rewardAvailable = false;
        onGetReward.Invoke();
    }
    if (CloudTimeManager* clock = CloudTimeManager::Registered())
        clock->RemoveOnTickListener<&PassiveReward::CheckReward>(this);
    // Runs after the listeners because it overwrites softReward and hardReward with the new
    // period's amounts, which start from 0.
    CheckReward();
}

// Uses the amounts GetReward has just computed and reads no clock, so it is valid only during that
// event.
void PassiveReward::Pay() {
    if (BagAbility* wallet = Wallet()) {
        wallet->SoftCoin + softReward;
        wallet->HardCoin + hardReward;
    }
    IReceiveCoinsView* view = receiveCoinsView.get();
    if (!view) return;
    engine::Button* claim = rewardButton.get();
    engine::Vector3 from = claim ? claim->transform().position() : engine::Vector3();
    if (auto* rect = claim ? claim->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonal, so their midpoint is the button's centre wherever its
        // pivot lies.
        from = (corners[0] + corners[2]) * 0.5f;
    }
    view->OnReceiveSoftCoins(softReward, from);
    view->OnReceiveHardCoins(hardReward, from);
}

void PassiveReward::AddCoins() {
    if (engine::Animator* chest = chestAnimator.get()) chest->SetTrigger("Add");
}

void PassiveReward::UpdateChest() {
    double hours = 0;
    if (!TryGetHours(hours)) return;
    // Three hours give 0.5, which puts the pile halfway between min and max. The hours are already
    // limited to 0 to 6, so the unclamped interpolation cannot overshoot.
    percent = static_cast<float>(hours / kMaxHours);
    chestValue = percent;
    engine::Transform* pile = coins.get();
    if (pile && min && max)
        pile->set_position(engine::Vector3::LerpUnclamped(min->position(), max->position(), percent));
}

void PassiveReward::OpenPanel() {
    // Refreshes at once so the panel does not show old amounts until the first tick.
    CheckReward();
    if (CloudTimeManager* clock = CloudTimeManager::Instance())
        clock->AddOnTickListener<&PassiveReward::CheckReward>(this);
}

void PassiveReward::ClosePanel() {
    if (CloudTimeManager* clock = CloudTimeManager::Registered())
        clock->RemoveOnTickListener<&PassiveReward::CheckReward>(this);
}

void PassiveReward::OnGameStateChanged(GameState state) {
    if (engine::Camera* view = renderCamera.get()) view->set_enabled(state == GameState::Menu);
}

// Within the menu, the new screen's name must be listed in enableStates for the camera to render.
// Outside the menu the event is ignored, so it cannot turn back on a camera that
// OnGameStateChanged switched off.
void PassiveReward::OnScreenChanged(UIStateController::State* screen) {
    GameStateController* states = GameStateController::Instance();
    if (!states || states->currentState != GameState::Menu || !screen) return;
    engine::Camera* view = renderCamera.get();
    if (!view) return;
    view->set_enabled(std::find(enableStates.begin(), enableStates.end(), screen->name) !=
                      enableStates.end());
}

}  // namespace Tovarin
