#pragma once

#include "battle/world/character.h"
#include "engine/math/vector3.h"
#include "frameworks/units/i_ability.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// An ability that tells the navigation system where its unit should walk (an attack's current target, a
// miner's next waypoint). The navigation system keeps these in an EngineInterfacedList, hence the
// instance id: an implementer that is an engine component answers with
// `int GetInstanceID() const override { return engine::Object::GetInstanceID(); }`.
class INavigationTargeter : public virtual UnitFramework::IAbility<Character>, public virtual IEngineObject {
  public:
    virtual bool HasNavigationTarget() const = 0;
    // Where to walk; read only while HasNavigationTarget is true.
    virtual engine::Vector3 GetNavigationTarget() const = 0;
};

}  // namespace Tovarin
