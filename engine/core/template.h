#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// An authored object that can be copied: a named builder that makes a fresh copy each time. The copy is
// built inactive and activated (when the template is active) once whole, so every component's Awake sees
// the finished object.
class Template {
  public:
    using Builder = std::function<void(GameObject&)>;

    Template() = default;
    Template(std::string name, Builder build, bool active = true)
        : data_(std::make_shared<Data>(
              Data{Object::NextInstanceId(), std::move(name), std::move(build), active})) {}

    const std::string& name() const;
    bool active() const { return data_ && data_->active; }
    // Identity of the authored object; copies of this Template value share it. 0 for an empty template.
    InstanceId GetInstanceID() const { return data_ ? data_->id : 0; }
    explicit operator bool() const { return data_ && data_->build; }
    friend bool operator==(const Template& a, const Template& b) { return a.data_ == b.data_; }

    // A new copy under `parent` (or a root of the active scene), named like the template + "(Clone)".
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The same, but the copy is left inactive whatever the template says.
    GameObject* InstantiateInactive(Transform* parent = nullptr) const;

  private:
    struct Data {
        InstanceId id;
        std::string name;
        Builder build;
        bool active;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
