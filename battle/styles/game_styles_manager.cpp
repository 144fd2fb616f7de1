/*
 * Follows living characters in a list and puts on each the model that the current style holds for
 * its side and type. A character coming alive and a style switch both end in AttachModel, which
 * picks the template, takes off the old model, adds a pooled one and records the result. The list
 * says who must be reached by a switch, while the set of style model ids tells a model given here
 * from one built into the unit. Construct registers one manager per running game; a later one
 * turns passive and follows nobody.
 */
#include "battle/styles/game_styles_manager.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

namespace {

using Registry = engine::PlayerRegistry<GameStylesManager>;

// The game's listeners to style changes.
struct StyleEvents {
    // Kept per player rather than in a manager, so listeners can subscribe before a manager
    // exists.
    engine::Event<GameStylesManager*> changed;
};

}  // namespace

GameStylesManager* GameStylesManager::Instance() {
    return Registry::Get();
}

engine::Event<GameStylesManager*>* GameStylesManager::StyleChanged() {
    StyleEvents* events = engine::PerPlayer<StyleEvents>();
    return events ? &events->changed : nullptr;
}

void GameStylesManager::Construct() {
    LifetimeBehaviour::Construct();
    // Checked before registering, so the first manager keeps its place. The newcomer also returns
    // before it makes any pools.
    if (Registry::Get()) {
        engine::Log::Exception(std::string_view());
        passive = true;
        return;
    }
    Registry::Set(this);
    // Without a style at this point no pools are prepared here; SetStyle does not prepare any
    // either.
    if (!gameStyle) return;
    AddPools(gameStyle->botArmyStyle);
    AddPools(gameStyle->playerArmyStyle);
    AddPools(gameStyle->neutralArmyStyle);
}

void GameStylesManager::Destroy() {
    LifetimeBehaviour::Destroy();
    Registry::Forget(this);
}

void GameStylesManager::AddPools(const ArmyStylePtr& style) {
    if (!style) return;
    for (const ArmyStyle::ArmySetup& entry : style->setup)
        if (entry.animatorTemplate)
            LifetimeManagement::LifetimePool::AddPool(entry.animatorTemplate, kModelPoolSize);
}

const ArmyStyle* GameStylesManager::ArmyStyleOf(const CharactersGroup* group) const {
    if (!gameStyle) return nullptr;
    // The null test on the group matters: without it a character with no side would match a
    // playersGroup left unset. Such a character gets the neutral style instead.
    if (group && group == playersGroup.get()) return gameStyle->playerArmyStyle.get();
    if (group && group == enemyGroup.get()) return gameStyle->botArmyStyle.get();
    return gameStyle->neutralArmyStyle.get();
}

engine::Template GameStylesManager::GetModelTemplate(const CharactersGroup* group,
                                                     const SquadInfo* unitType) const {
    const ArmyStyle* style = ArmyStyleOf(group);
    return style ? style->FindTemplate(unitType) : engine::Template();
}

engine::Template GameStylesManager::GetModelTemplate(const Character* character) const {
    if (!character) return {};
    return GetModelTemplate(character->group.get(), character->squadInfo.get());
}

AnimatorAbility* GameStylesManager::ModelOf(const Character* character) const {
    if (!character) return nullptr;
    int id = character->GetInstanceID();
    for (const CharacterModel& entry : characterModels)
        if (entry.characterID == id) return entry.model.get();
    return nullptr;
}

void GameStylesManager::OnInitialized(Character* character) {
    if (passive || !character) return;
    AttachModel(character);
}

// Adds an entry without looking for an older one, so the character must not be in the list yet;
// SetStyle calls OnDisposed first for that reason. The result tells whether the style had a
// template, not whether a model was really added.
bool GameStylesManager::AttachModel(Character* character) {
    CharacterModel entry{character, character->GetInstanceID(), nullptr};
    engine::Template model = GetModelTemplate(character);
    AnimatorAbility* existing = character->GetAbility<AnimatorAbility>();
    if (!model) {
        // Whatever model the unit shows stays; it is still followed, so a later style reaches it.
        if (existing && styleModels.count(existing->GetInstanceID())) entry.model = existing;
        characterModels.push_back(entry);
        return false;
    }

    if (existing) {
        // An id in the set means the model came from a style. During a switch this is the normal
        // case, since OnDisposed drops the entry but leaves the model on the unit.
        if (styleModels.count(existing->GetInstanceID())) {
            engine::Log::Error("units should not have models on initialize " +
                               character->gameObject().name());
        } else if (engine::Renderer* renderer = existing->MeshRenderer()) {
            renderer->set_enabled(false);  // the built-in model stays on its object, unseen
        }
        // Taken off before the new model is added, so the two are not on the unit together.
        character->RemoveAbility(existing);
    }

    if (AnimatorAbility* added = character->AddAbilityFromPool<AnimatorAbility>(model)) {
        // Ids stay in the set after a model leaves its unit; inserting one again when a pooled
        // copy is reused changes nothing.
        styleModels.insert(added->GetInstanceID());
        entry.model = added;
    }
    characterModels.push_back(entry);
    return true;
}

// Only stops following the character; the model on the unit is not touched.
void GameStylesManager::OnDisposed(Character* character) {
    if (!character) return;
    int id = character->GetInstanceID();
    std::erase_if(characterModels, [id](const CharacterModel& entry) { return entry.characterID == id; });
}

void GameStylesManager::SetStyle(GameStylePtr style) {
    gameStyle = std::move(style);
    // A copy, because the loop erases from and appends to characterModels, which would invalidate
    // iterators over it. As each living character is removed and then appended in turn, their
    // relative order survives the switch.
    std::vector<CharacterModel> living = characterModels;
    // Each side's missing type is told once per switch, not once per unit.
    std::set<std::pair<std::string, std::string>> missing;
    for (const CharacterModel& entry : living) {
        Character* character = entry.character.get();
        if (!character) continue;
        OnDisposed(character);
        if (AttachModel(character)) continue;
        const ArmyStyle* army = ArmyStyleOf(character->group.get());
        std::string armyName = army ? army->name() : std::string();
        std::string typeName = character->squadInfo ? character->squadInfo->name() : std::string();
        // The insert succeeds only for a new pair: two Swordsman units in the same army give one
        // warning, the second finding the pair already there.
        if (missing.emplace(armyName, typeName).second)
            engine::Log::Warning("no model for " + typeName + " in " + armyName);
    }
    // Raised after the loop, so listeners find the new models already in place.
    if (engine::Event<GameStylesManager*>* changed = StyleChanged()) changed->Invoke(this);
}

void GameStylesManager::ForceStyleChangedEvent() {
    if (engine::Event<GameStylesManager*>* changed = StyleChanged()) changed->Invoke(this);
}

}  // namespace Tovarin
