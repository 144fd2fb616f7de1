#pragma once

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/styles/game_style.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/event.h"
#include "engine/core/template.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Gives every character that comes alive the model of its side and type from the current style, as a
// pooled copy of the style's model template added to the unit; SetStyle swaps the models of every living
// character at once. One per scene.
//
// Unit templates may carry a built-in model of their own, so that units look right where no style is
// set up. When the style has a model for the character's side and type, the built-in model is taken off
// the unit (quietly, and its renderer switched off) and the style's model is added; when it has none the
// model the unit shows stays (a switch warns once per side and type). Every living character is followed,
// with a model or without, so each later switch reaches it. Finding a model of a style already on a unit
// that comes alive is an error ("units should not have models on initialize <unit>"), which is also what
// every swap by SetStyle logs once per character before the old model goes back to the pool.
class GameStylesManager : public LifetimeManagement::LifetimeBehaviour,
                          public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    static constexpr int kModelPoolSize = 10;

    // The first manager constructed in the game; null when there is none.
    static GameStylesManager* Instance();
    // Raised with the manager after every SetStyle and ForceStyleChangedEvent. One per game; null when no
    // game runs.
    static engine::Event<GameStylesManager*>* StyleChanged();

    // ---- editor values ----
    CharactersGroupPtr playersGroup;
    CharactersGroupPtr enemyGroup;
    // The current style (may be set before the manager is constructed).
    GameStylePtr gameStyle;

    const GameStylePtr& GameStyle() const { return gameStyle; }

    // Switches the style and the model of every living character, then raises StyleChanged.
    void SetStyle(GameStylePtr style);
    void ForceStyleChangedEvent();
    // The model template for the character: from the player's army style when its side is playersGroup,
    // the bot's when enemyGroup, else the neutral one. Empty when the style has none for its type.
    engine::Template GetModelTemplate(const Character* character) const;
    engine::Template GetModelTemplate(const CharactersGroup* group, const SquadInfo* unitType) const;

    // The model attached to the character by this manager, or null.
    AnimatorAbility* ModelOf(const Character* character) const;
    int ModelCount() const {
        return static_cast<int>(std::ranges::count_if(
            characterModels, [](const CharacterModel& entry) { return entry.model.get() != nullptr; }));
    }

    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    struct CharacterModel {
        engine::Ref<Character> character;
        int characterID = 0;
        engine::Ref<AnimatorAbility> model;
    };

    const ArmyStyle* ArmyStyleOf(const CharactersGroup* group) const;
    // Gives the character the current style's model and follows it; false when the style has none.
    bool AttachModel(Character* character);
    void AddPools(const ArmyStylePtr& style);

    bool passive = false;
    // In the order the characters came alive.
    std::vector<CharacterModel> characterModels;
    // Instance ids of the style models ever handed to a unit; tells them from a template's built-in one.
    std::unordered_set<int> styleModels;
};

}  // namespace Tovarin
