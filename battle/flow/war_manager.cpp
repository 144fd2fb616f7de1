/*
 * Keeps a list of living characters for each side and decides the war from them. Characters arrive
 * through OnInitialized, are held still until StartWar frees them, and leave through OnDisposed,
 * where the side that runs empty loses. isWarRunning guards the whole flow: it drops as soon as a
 * result is known or the war is cancelled, so one war gives one outcome. A win is announced after
 * a delay by EndWarRoutine, a cancel at once.
 */
#include "battle/flow/war_manager.h"

#include <string>

#include "battle/animation/animator_ability.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/flow/i_hero_ability.h"
#include "battle/movement/move_ability.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/player_registry.h"
#include "frameworks/units/active_component_extensions.h"
#include "shell/audio/audio_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

using Registry = engine::PlayerRegistry<WarManager>;

void SetAgentEnabled(Character* character, bool enabled) {
    if (auto* agent = character->GetComponent<engine::NavMeshAgent>()) agent->set_enabled(enabled);
}

// The hero ability, when the character has one, as the ability the war holds off.
UnitFramework::IAbilityBase* HeroAbilityOf(Character* character) {
    // IHeroAbility declares no deactivator calls, so this casts across to the other base; a null
    // ability gives null, which callers test.
    return dynamic_cast<UnitFramework::IAbilityBase*>(character->GetAbility<IHeroAbility>());
}

}  // namespace

WarManager* WarManager::Instance() {
    if (WarManager* manager = Registry::Get()) return manager;
    WarManager* found = engine::FindObjectOfType<WarManager>();
    if (found) Registry::Set(found);
    return found;
}

void WarManager::Construct() {
    LifetimeBehaviour::Construct();
    // Registering here lets Instance() answer without a scene search from construction on.
    Registry::Set(this);
}

void WarManager::Dispose() {
    // Going away mid-fight is no result: the characters the registry now reports disposed must not end
    // the war with a winner.
    isWarRunning = false;
    LifetimeBehaviour::Dispose();
}

void WarManager::Destroy() {
    Registry::Forget(this);
    LifetimeBehaviour::Destroy();
}

void WarManager::OnInitialized(Character* character) {
    // Characters without a group, or in a group that is neither side's, take no part in the war
    // and are left as they are.
    if (!character || !character->group) return;
    const CharactersGroup* side = character->group.get();
    EngineInterfacedList<Character>* list = nullptr;
    if (playersGroup && side == playersGroup.get())
        list = &playerCharacters;
    else if (botGroup && side == botGroup.get())
        list = &botCharacters;
    if (!list) return;
    list->AddUnique(character);
    // Reinforcements and summons join a running fight at once.
    if (isWarRunning)
        FreeCharacter(character);
    else
        LockCharacter(character);
}

void WarManager::OnDisposed(Character* character) {
    if (!character) return;
    // A negative result means the character was not in this list, so the bot list is tried next.
    // Example: with one soldier left per side, losing the bot takes its count from 1 to 0 and the
    // players win. Emptying a side while no war runs has no effect, because WinWar returns.
    if (playerCharacters.RemoveSwapBack(character) >= 0) {
        if (playerCharacters.Count() == 0) WinWar(botGroup.get());
        return;
    }
    if (botCharacters.RemoveSwapBack(character) >= 0 && botCharacters.Count() == 0)
        WinWar(playersGroup.get());
}

void WarManager::LockCharacter(Character* character) {
    if (!character) return;
    // FreeCharacter lifts these three holds again; the deactivators are keyed by this manager, so
    // both methods must pass the same object.
    SetAgentEnabled(character, false);
    if (auto* agressive = character->GetAbility<IAgressiveAbility>()) agressive->AddDeactivator(this);
    if (auto* hero = HeroAbilityOf(character)) hero->AddDeactivator(this);
}

void WarManager::FreeCharacter(Character* character) {
    if (!character) return;
    if (auto* move = character->GetAbility<MoveAbility>()) UnitFramework::AddActivator(move, this);
    SetAgentEnabled(character, true);
    if (auto* agressive = character->GetAbility<IAgressiveAbility>()) agressive->RemoveDeactivator(this);
    if (auto* hero = HeroAbilityOf(character)) hero->RemoveDeactivator(this);
}

void WarManager::StartWar() {
    // Returning from the pause lands here with the war still running, and must not free the armies
    // or raise Started again.
    if (isWarRunning || playerCharacters.Count() == 0 || botCharacters.Count() == 0) return;
    // Set before the loops and the event, so a character that joins while they run is freed by
    // OnInitialized and not locked.
    isWarRunning = true;
    for (int i = 0; i < playerCharacters.Count(); ++i) FreeCharacter(playerCharacters[i]);
    for (int i = 0; i < botCharacters.Count(); ++i) FreeCharacter(botCharacters[i]);
    Started.Invoke(this);
}

void WarManager::CancelWar() {
    if (!isWarRunning) {
        engine::Log::Exception(std::string_view());
        return;
    }
    // Cleared before the events, because listeners may clear the fields: the disposals that follow
    // then reach WinWar with no war running and name no winner.
    isWarRunning = false;
    Cancelled.Invoke(this);
    Ended.Invoke(this);
}

void WarManager::WinWar(const CharactersGroup* winner) {
    if (!isWarRunning) return;
    // Cleared now and not after the delay, so losses among the winners in the meantime cannot
    // start a second result.
    isWarRunning = false;
    StartRoutine(EndWarRoutine(winner));
}

engine::Routine WarManager::EndWarRoutine(const CharactersGroup* winner) {
    // A null winner counts as a loss for the players: the lose clip plays and the log says "null
    // won".
    bool playersWon = winner && playersGroup && winner == playersGroup.get();
    EngineInterfacedList<Character>& winners = playersWon ? playerCharacters : botCharacters;
    for (int i = 0; i < winners.Count(); ++i) {
        Character* character = winners[i];
        if (!character) continue;
        auto* animator = character->GetAbility<AnimatorAbility>();
        if (animator && winAnimation)
            animator->SetAnimation(this, winAnimation.get(), kWinAnimationPriority, -1);
        // The winners stop moving and attacking at once, while the result is still to be
        // announced.
        if (auto* move = character->GetAbility<MoveAbility>()) move->AddDeactivator(this);
        if (auto* attack = character->GetAbility<IAttackAbility>()) attack->AddDeactivator(this);
        SetAgentEnabled(character, false);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(playersWon ? winClip : loseClip, 0);

    co_await engine::WaitForSeconds{kResultDelay};

    engine::Log::Info((winner ? winner->name() : std::string("null")) + " won");
    // Win comes before Ended and the page change, so the game state controller has already ended
    // the battle when the result page is requested.
    Win.Invoke(this, winner);
    Ended.Invoke(this);
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger("ResultPage");
}

}  // namespace Tovarin
