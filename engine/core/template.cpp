/*
 * Makes copies by running the builder on a new object that is switched off beforehand; Instantiate
 * switches it on afterwards if the template is active.
 */
#include "engine/core/template.h"

#include <stdexcept>

#include "engine/core/game_object.h"

namespace engine {

const std::string& Template::name() const {
    // Static, so the reference returned for an empty template stays valid.
    static const std::string empty;
    return data_ ? data_->name : empty;
}

GameObject* Template::InstantiateInactive(Transform* parent) const {
    if (!*this) throw std::logic_error("template '" + name() + "' has no builder");
    GameObject* copy = GameObject::Create(data_->name + "(Clone)", parent);
    copy->SetActive(false);
    data_->build(*copy);
    return copy;
}

GameObject* Template::Instantiate(Transform* parent) const {
    GameObject* copy = InstantiateInactive(parent);
    if (data_->active) copy->SetActive(true);
    return copy;
}

}  // namespace engine
