#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "battle/army/unit_blueprint.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace Tovarin {

class SquadInfo;

// Soldier templates for tests, assembled the way the game assembles its units (MakeUnitTemplate): a
// character with a navigation agent to begin with; each call adds or changes one part.
class SoldierBuilder {
  public:
    using AnimationList = UnitBlueprint::AnimationList;
    using AnimationTypePtr = UnitBlueprint::AnimationTypePtr;

    explicit SoldierBuilder(std::string name = "Soldier");

    // The character's troop or hero type.
    SoldierBuilder& Type(const std::shared_ptr<const SquadInfo>& type);
    SoldierBuilder& NoAgent();
    SoldierBuilder& Speed(float metresPerSecond);
    SoldierBuilder& Health(float startHealth = 100, float defense = 0, AnimationTypePtr death = nullptr);
    SoldierBuilder& Model(AnimationList animations);
    SoldierBuilder& Move(AnimationTypePtr run);
    SoldierBuilder& Attack(UnitBlueprint::Attack attack);
    // The stand-in attack (StandInAttack) on "Attack", after the other parts.
    SoldierBuilder& AttackStandIn();
    // A child object with whatever `build` adds, after the parts before it.
    SoldierBuilder& Child(std::string name, std::function<void(engine::GameObject&)> build);
    template <class T>
    SoldierBuilder& Child(std::string name) {
        return Child(std::move(name), [](engine::GameObject& object) { object.AddComponent<T>(); });
    }

    engine::Template Build() const { return MakeUnitTemplate(blueprint); }

    UnitBlueprint blueprint;
};

}  // namespace Tovarin
