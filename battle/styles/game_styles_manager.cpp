#include "battle/styles/game_styles_manager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

namespace {

engine::Ref<GameStylesManager>& registered() {
    static engine::Ref<GameStylesManager> instance;
    return instance;
}

}  // namespace

engine::Event<GameStylesManager*> GameStylesManager::StyleChanged;

GameStylesManager* GameStylesManager::Instance() {
    return registered().get();
}

void GameStylesManager::ResetState() {
    registered().reset();
    StyleChanged.Clear();
}

void GameStylesManager::Construct() {
    LifetimeBehaviour::Construct();
    if (registered().get()) {
        engine::Log::Exception(std::string_view());
        passive = true;
        return;
    }
    registered() = this;
    if (!gameStyle) return;
    AddPools(gameStyle->botArmyStyle);
    AddPools(gameStyle->playerArmyStyle);
    AddPools(gameStyle->neutralArmyStyle);
}

void GameStylesManager::Destroy() {
    LifetimeBehaviour::Destroy();
    if (registered().get() == this) registered().reset();
}

void GameStylesManager::AddPools(const ArmyStylePtr& style) {
    if (!style) return;
    for (const ArmyStyle::ArmySetup& entry : style->setup)
        if (entry.animatorTemplate) LifetimeManagement::LifetimePool::AddPool(entry.animatorTemplate, kModelPoolSize);
}

const ArmyStyle* GameStylesManager::ArmyStyleOf(const CharactersGroup* group) const {
    if (!gameStyle) return nullptr;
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
    engine::Template model = GetModelTemplate(character);
    if (!model) return;  // whatever built-in model the unit has stays

    if (AnimatorAbility* existing = character->GetAbility<AnimatorAbility>()) {
        if (styleModels.count(existing->GetInstanceID())) {
            engine::Log::Error("units should not have models on initialize " + character->gameObject().name());
        } else if (engine::Renderer* renderer = existing->MeshRenderer()) {
            renderer->set_enabled(false);  // the built-in model stays on its object, unseen
        }
        character->RemoveAbility(existing);
    }

    AnimatorAbility* added = character->AddAbilityFromPool<AnimatorAbility>(model);
    if (!added) return;
    styleModels.insert(added->GetInstanceID());
    characterModels.push_back(CharacterModel{character, character->GetInstanceID(), added});
}

void GameStylesManager::OnDisposed(Character* character) {
    if (!character) return;
    int id = character->GetInstanceID();
    std::erase_if(characterModels, [id](const CharacterModel& entry) { return entry.characterID == id; });
}

void GameStylesManager::SetStyle(GameStylePtr style) {
    gameStyle = std::move(style);
    std::vector<CharacterModel> living = characterModels;
    for (const CharacterModel& entry : living) {
        Character* character = entry.character.get();
        if (!character) continue;
        OnDisposed(character);
        OnInitialized(character);
    }
    StyleChanged.Invoke(this);
}

void GameStylesManager::ForceStyleChangedEvent() {
    StyleChanged.Invoke(this);
}

}  // namespace Tovarin
