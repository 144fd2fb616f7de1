/*
 * Keeps the battlefield in step with the current enemy source. A change of source and a cancelled
 * war both lead into OnWinButtonClick, which clears the field, reloads the player's army and ends
 * in UpdateStages, where the source lays out the enemy again. Other objects are reached through
 * handles and checked for null, so a missing one skips its own step and the rest still runs.
 */
#include "meta/battlefield/battle_manager.h"

#include <vector>

#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/combat/ballistic.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

BattleManager* BattleManager::Instance() {
    using Registry = engine::PlayerRegistry<BattleManager>;
    if (BattleManager* cached = Registry::Get()) return cached;
    BattleManager* found = engine::FindObjectOfType<BattleManager>();
    // A failed search is not kept as an answer: the next call finds nothing cached and searches
    // again.
    Registry::Set(found);
    return found;
}

void BattleManager::Initialize() {
    LifetimeBehaviour::Initialize();
    // The scene's source is activated here but not laid out, and its location is not shown; that
    // waits for a later UpdateStages, UpdateLocation or reset.
    if (ArmySetupSource* source = enemySetupSource.get()) source->OnActivated();
    if (GameStateController* controller = GameStateController::Instance()) {
        controller->onBattleEnd.Add<&BattleManager::BattleEnd>(this);
        // Remembered so that Dispose unsubscribes from this very object, whatever Instance()
        // returns by then.
        subscribedController = controller;
    }
    if (WarManager* war = WarManager::Instance()) {
        war->Cancelled.Add<&BattleManager::OnWarCancelled>(this);
        subscribedWar = war;
    }
}

void BattleManager::Dispose() {
    if (GameStateController* controller = subscribedController.get())
        controller->onBattleEnd.Remove<&BattleManager::BattleEnd>(this);
    if (WarManager* war = subscribedWar.get()) war->Cancelled.Remove<&BattleManager::OnWarCancelled>(this);
    subscribedController.reset();
    subscribedWar.reset();
    LifetimeBehaviour::Dispose();
}

void BattleManager::Destroy() {
    engine::PlayerRegistry<BattleManager>::Forget(this);
    LifetimeBehaviour::Destroy();
}

void BattleManager::SetEnemySetupSource(ArmySetupSource* source) {
    if (ArmySetupSource* previous = enemySetupSource.get()) previous->OnDeactivated();
    // Changed between the two notices, so EnemySetupSource() already returns the new source inside
    // its OnActivated.
    enemySetupSource = source;
    if (source) {
        source->OnActivated();
        // A first layout that raises no event. The reset below lays out once more through
        // UpdateStages, so SetupArmy runs twice per change and StagesUpdated once.
        if (TeamCharacter* team = enemy.get()) source->SetupArmy(team);
    }
    UpdateLocation();
    OnWinButtonClick();
}

void BattleManager::UpdateStages() {
    ArmySetupSource* source = enemySetupSource.get();
    TeamCharacter* team = enemy.get();
    if (source && team) source->SetupArmy(team);
    StagesUpdated.Invoke(this);
}

void BattleManager::UpdateLocation() {
    // Hiding comes first because the old and new location can be the same object; in the reverse
    // order it would end up hidden.
    if (engine::GameObject* shown = currentLocation.get()) shown->SetActive(false);
    currentLocation.reset();
    ArmySetupSource* source = enemySetupSource.get();
    engine::GameObject* location = source ? source->location.get() : nullptr;
    if (location) location->SetActive(true);
    currentLocation = location;
}

void BattleManager::OnWinButtonClick() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimePool;

    const CharactersGroup* playerSide = player ? player->group.get() : nullptr;
    const CharactersGroup* enemySide = enemy ? enemy->group.get() : nullptr;
    // Restoring a character disposes it, which edits the live list: walk a copy, by handle.
    std::vector<engine::Ref<Character>> characters;
    if (auto* list = Lifetime::GetList<Character>())
        for (Character* character : list->ToList()) characters.emplace_back(character);
    for (const engine::Ref<Character>& handle : characters) {
        Character* character = handle.get();
        // Restoring an earlier character may already have disposed or destroyed this one.
        if (!character || !character->IsLifetimeInitialized()) continue;
        const CharactersGroup* side = character->group.get();
        // `side` is tested first: without a player or enemy team the compared side is null and
        // would match characters that have no group.
        if (side && (side == playerSide || side == enemySide)) LifetimePool::RestoreInstance(character);
    }
    std::vector<engine::Ref<Ballistic>> projectiles;
    if (auto* list = Lifetime::GetList<Ballistic>())
        for (Ballistic* projectile : list->ToList()) projectiles.emplace_back(projectile);
    for (const engine::Ref<Ballistic>& handle : projectiles) {
        Ballistic* projectile = handle.get();
        if (!projectile || !projectile->IsLifetimeInitialized()) continue;
        // A hero's thrown axe is made from its template, not taken from a pool.
        if (LifetimePool::Owns(&projectile->gameObject()))
            LifetimePool::RestoreInstance(projectile);
        else
            engine::Destroy(&projectile->gameObject());
    }

    // Follows the sweep above, so that the sweep deals with the old layout's characters alone.
    if (ArmyManager* army = ArmyManager::Instance()) army->LoadPlayerArmy();
    UnlockField(player.get());
    UnlockField(enemy.get());
    // Last, so that StagesUpdated listeners find the player's field already rebuilt and unlocked.
    UpdateStages();
}

void BattleManager::BattleEnd() {}

void BattleManager::OnWarCancelled(WarManager* war) {
    (void)war;
    OnWinButtonClick();
}

void BattleManager::UnlockField(TeamCharacter* team) {
    if (!team) return;
    if (ArmyFieldAbility* field = team->GetAbility<ArmyFieldAbility>())
        field->SetupCells(WarManager::Instance(), nullptr);
}

void BattleManager::InstallGameStateHooks(GameStateController& controller) {
    // The hooks capture nothing and look the manager up on each call, so they hold no pointer to a
    // manager that may be gone.
    controller.battleManagerBattleEnd = [] {
        if (BattleManager* manager = Instance()) manager->BattleEnd();
    };
    controller.battleManagerUpdateStages = [] {
        if (BattleManager* manager = Instance()) manager->UpdateStages();
    };
    controller.playerFieldUnlock = [] {
        BattleManager* manager = Instance();
        TeamCharacter* team = manager ? manager->player.get() : nullptr;
        ArmyFieldAbility* field = team ? team->GetAbility<ArmyFieldAbility>() : nullptr;
        // With no manager, player unit or field ability, the army registry's own player field is
        // used instead.
        if (!field) {
            ArmyManager* army = ArmyManager::Instance();
            field = army ? army->playerArmy.get() : nullptr;
        }
        if (field) field->SetupCells();
    };
}

}  // namespace Tovarin
