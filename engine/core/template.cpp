#include "engine/core/template.h"

#include <stdexcept>

#include "engine/core/game_object.h"

namespace engine {

GameObject* Template::InstantiateInactive(Transform* parent) const {
    if (!build_) throw std::logic_error("template '" + name_ + "' has no builder");
    GameObject* copy = GameObject::Create(name_ + "(Clone)", parent);
    copy->SetActive(false);
    build_(*copy);
    return copy;
}

GameObject* Template::Instantiate(Transform* parent) const {
    GameObject* copy = InstantiateInactive(parent);
    if (active_) copy->SetActive(true);
    return copy;
}

}  // namespace engine
