/*
 * Runs the rally flag from frame to frame: two countdowns, a tap detector and the spawning of
 * reinforcements. One countdown earns warriors into a counter, the other limits how often one may
 * leave it; a spawn, whether from auto-use or from a tap, goes through UseAbility and needs both a
 * finished countdown and a warrior in stock. War events switch the ability on and off through a
 * deactivator keyed to itself, and activation shows or hides the flag. Spawned characters are
 * observed so that the list of warriors drops them when they are disposed.
 */
#include "battle/team/flag_ability.h"

#include <algorithm>
#include <string>

#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/save/save_manager.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

void FlagAbility::PassiveAct() {
    if (!InBattle()) return;
    float delta = engine::Time::unscaledDeltaTime();

    // Unscaled time keeps a doubled game speed from shortening the reloads.
    currentReloadTime -= delta;
    if (NormalizedCooldown() <= 0) AccumulateWarriors();

    currentReloadTimeAccumulate -= delta;
    // Earning runs before this, so a warrior gained in a frame can leave in that same frame; with
    // an empty stock the timer just stays at or below zero and the next one goes out at once.
    if (NormalizedAccumulateCooldown() <= 0 && IsAutoUse()) UseAbility();

    // The release frame counts too: the press lasts until the frame that sees it end.
    if (engine::Input::GetMouseButtonDown(0)) isActive = true;
    if (isActive) tapDelayCheck += delta;
    if (engine::Input::GetMouseButtonUp(0)) {
        isActive = false;
        // With 0.05 s frames, a release on the third frame of the press gives 0.15 and counts as a
        // tap, on the fourth 0.20 and does not. The flag moves first, so a warrior spawned by the
        // tap appears at the new place.
        if (tapDelayCheck <= kTapTime && SetupFlag()) UseAbility();
        tapDelayCheck = 0;
    }

    additionalInfo = std::to_string(warriorsAccumulated);
}

void FlagAbility::UseAbility() {
    if (currentReloadTimeAccumulate > 0 || warriorsAccumulated <= 0) return;
    SpawnWarrior();
    currentReloadTimeAccumulate = reloadAccumulateTime;
}

float FlagAbility::NormalizedAccumulateCooldown() const {
    // Avoids dividing by a zero reload: time left then reads as full, none as ready. Otherwise 1.5
    // left of 6 gives 0.25.
    if (!(reloadAccumulateTime > 0)) return currentReloadTimeAccumulate > 0 ? 1.0f : 0.0f;
    return std::clamp(currentReloadTimeAccumulate / reloadAccumulateTime, 0.0f, 1.0f);
}

bool FlagAbility::SetupFlag() {
    // A press on a screen control is the control's, not the field's.
    if (engine::EventSystem* events = engine::EventSystem::current();
        events && events->currentSelectedGameObject())
        return false;
    engine::Camera* camera = GameStateController::DefaultCamera();
    if (!camera) return false;
    engine::RaycastHit hit;
    if (!engine::PhysicsQueries::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit))
        return false;
    engine::Collider* collider = hit.collider.get();
    if (!collider) return false;
    // The mask holds one bit per layer: a mask of 96 has bits 5 and 6, so a collider on layer 5
    // (bit value 32) is refused.
    if (targetLayer & (1 << collider->layer())) return false;

    engine::Log::Info(collider->gameObject().name());
    SetFlagPosition(hit.point);
    FlagSetUp.Invoke(this);
    TeamCharacter* team = Unit();
    if (const IMainDataSource* wallet = team ? team->GetAbility<IMainDataSource>() : nullptr)
        SaveManager::SaveMainData(*wallet);
    return true;
}

void FlagAbility::SpawnWarrior() {
    const engine::Template& model = isVip ? vipWarrior : warrior;
    if (!model) return;
    Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
        model, FlagPosition(), engine::Quaternion::identity);
    if (!character) return;
    LifetimeManagement::Lifetime::AddObserver<Character>(character, this, false);
    if (WarManager* war = WarManager::Instance()) {
        character->group = war->playersGroup;
        for (IAgressiveAbility* agressive :
             character->gameObject().GetComponentsInChildren<IAgressiveAbility>(true)) {
            // The groups are read, extended and set back, so whatever the ability could already
            // attack is kept.
            std::vector<CharactersGroupPtr> groups = agressive->AgressableGroups();
            groups.push_back(war->botGroup);
            agressive->SetAgressableGroups(std::move(groups));
        }
    }
    warriors.emplace_back(character);
    --warriorsAccumulated;
}

void FlagAbility::AccumulateWarriors() {
    currentReloadTime = reloadTime;
    ++warriorsAccumulated;
}

void FlagAbility::DisableFlag() {
    AddDeactivator(this);
}

engine::Vector3 FlagAbility::FlagPosition() const {
    const engine::Transform* place = flag.get();
    return place ? place->position() : engine::Vector3{};
}

void FlagAbility::SetFlagPosition(engine::Vector3 position) {
    if (engine::Transform* place = flag.get()) place->set_position(position);
}

void FlagAbility::OnInitialized(Character*) {}

void FlagAbility::OnDisposed(Character* disposed) {
    std::erase_if(warriors, [disposed](const engine::Ref<Character>& warrior) {
        // References that have gone dead are swept out together with the disposed one.
        return !warrior || warrior.get() == disposed;
    });
}

void FlagAbility::OnInitialized(IVipSubscription* initialized) {
    subscription = initialized;
}

void FlagAbility::OnDisposed(IVipSubscription* disposed) {
    if (subscription.get() == disposed) subscription = UnitFramework::InterfaceRef<IVipSubscription>();
}

void FlagAbility::Initialize() {
    TeamAbility::Initialize();
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&FlagAbility::OnBattleStart>(this);
        war->Win.Add<&FlagAbility::OnBattleEnd>(this);
        war->Cancelled.Add<&FlagAbility::OnBattleCancel>(this);
        subscribedWar = war;
    }
    // Seen only from the war's start to its end.
    ShowFlag(false);
    DisableFlag();
}

void FlagAbility::Dispose() {
    if (WarManager* war = subscribedWar.get()) {
        war->Started.Remove<&FlagAbility::OnBattleStart>(this);
        war->Win.Remove<&FlagAbility::OnBattleEnd>(this);
        war->Cancelled.Remove<&FlagAbility::OnBattleCancel>(this);
    }
    subscribedWar = engine::Ref<WarManager>();
    TeamAbility::Dispose();
}

void FlagAbility::OnActivated() {
    TeamAbility::OnActivated();
    ShowFlag(true);
}

void FlagAbility::OnDeactivated() {
    TeamAbility::OnDeactivated();
    ShowFlag(false);
}

void FlagAbility::OnBattleStart(WarManager*) {
    // Lifts the hold placed by Initialize or by the previous war's end; the counters are then
    // reset so that no stock or timer carries over.
    RemoveDeactivator(this);
    currentReloadTime = reloadTime;
    warriorsAccumulated = kWarriorsAtStart;
    currentReloadTimeAccumulate = reloadAccumulateTime;
    const IVipSubscription* vip = subscription.get();
    // Read once per war: a subscription that changes during the battle affects the reinforcement
    // template from the next start.
    isVip = vip && vip->IsSubscribed();
}

void FlagAbility::OnBattleEnd(WarManager*, const CharactersGroup*) {
    DisableFlag();
}

void FlagAbility::OnBattleCancel(WarManager*) {
    DisableFlag();
}

void FlagAbility::ShowFlag(bool shown) {
    if (engine::Transform* place = flag.get()) place->gameObject().SetActive(shown);
}

}  // namespace Tovarin
