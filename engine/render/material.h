#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/shader_values.h"

namespace engine {

// A shader by name and the values set on it. Shared by the renderers that use it (hold it in a
// std::shared_ptr); per-renderer differences go in property blocks.
class Material final : public Object, public ShaderValues {
  public:
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}
    // A new material (with its own id) that starts with source's shader, name and values.
    explicit Material(const Material& source)
        : Object(), ShaderValues(source), shaderName_(source.shaderName_) {
        name_ = source.name();
    }
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }

  private:
    std::string shaderName_;
};

}  // namespace engine
