#include "engine/core/object.h"

#include <climits>

namespace engine {

namespace {
InstanceId g_nextId = 0;
}

InstanceId Object::NextInstanceId() {
    // Never 0, never reused; wrapping would reuse ids, so refuse instead.
    if (g_nextId == INT_MAX) throw std::overflow_error("instance ids exhausted");
    return ++g_nextId;
}

Object::Object() : id_(NextInstanceId()), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

const std::string& Object::name() const { return name_; }
void Object::set_name(std::string name) { name_ = std::move(name); }

}  // namespace engine
