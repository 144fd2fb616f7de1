#pragma once

#include <functional>
#include <string>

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
        : name_(std::move(name)), build_(std::move(build)), active_(active) {}

    const std::string& name() const { return name_; }
    bool active() const { return active_; }
    explicit operator bool() const { return static_cast<bool>(build_); }

    // A new copy under `parent` (or a root of the active scene), named like the template + "(Clone)".
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The same, but the copy is left inactive whatever the template says.
    GameObject* InstantiateInactive(Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder build_;
    bool active_ = true;
};

}  // namespace engine
