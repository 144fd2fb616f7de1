/*
 * Collects the parts of a test soldier in one blueprint, which Build turns into a template. Each
 * call edits the blueprint and returns the builder for chaining. Setting a part again replaces it,
 * while children pile up in call order.
 */
#include "battle/testing/soldier_builder.h"

#include <utility>

#include "battle/army/squad_info.h"
#include "battle/testing/stand_in_attack.h"

namespace Tovarin {

SoldierBuilder::SoldierBuilder(std::string name) {
    blueprint.name = std::move(name);
    blueprint.agent = UnitBlueprint::Agent{};
}

SoldierBuilder& SoldierBuilder::Type(const std::shared_ptr<const SquadInfo>& type) {
    blueprint.squadInfo = type;
    return *this;
}

SoldierBuilder& SoldierBuilder::NoAgent() {
    blueprint.agent.reset();
    return *this;
}

SoldierBuilder& SoldierBuilder::Speed(float metresPerSecond) {
    // Replaces the whole agent, so calling this after NoAgent gives the soldier an agent again.
    blueprint.agent = UnitBlueprint::Agent{metresPerSecond};
    return *this;
}

SoldierBuilder& SoldierBuilder::Health(float startHealth, float defense, AnimationTypePtr death) {
    blueprint.health = UnitBlueprint::Health{startHealth, defense, std::move(death), nullptr, nullptr};
    return *this;
}

SoldierBuilder& SoldierBuilder::Model(AnimationList animations) {
    blueprint.model = UnitBlueprint::Model{};
    // The model is made afresh first, because the optional part must exist before its animations
    // can be filled.
    blueprint.model->animations = std::move(animations);
    return *this;
}

SoldierBuilder& SoldierBuilder::Move(AnimationTypePtr run) {
    blueprint.move = UnitBlueprint::Move{std::move(run)};
    return *this;
}

SoldierBuilder& SoldierBuilder::Attack(UnitBlueprint::Attack attack) {
    blueprint.attack = std::move(attack);
    return *this;
}

SoldierBuilder& SoldierBuilder::AttackStandIn() {
    return Child<StandInAttack>("Attack");
}

SoldierBuilder& SoldierBuilder::Child(std::string name, std::function<void(engine::GameObject&)> build) {
    blueprint.children.push_back({std::move(name), std::move(build)});
    return *this;
}

}  // namespace Tovarin
