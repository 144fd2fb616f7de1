#pragma once

#include "engine/render/shader_values.h"

namespace engine {

// Per-renderer shader values that override the material's without copying it. A plain value: the
// renderer keeps its own copy (Renderer::SetPropertyBlock) and hands one out (GetPropertyBlock).
class MaterialPropertyBlock final : public ShaderValues {
  public:
    void Clear() { ClearValues(); }
    bool isEmpty() const { return NoValues(); }
};

}  // namespace engine
