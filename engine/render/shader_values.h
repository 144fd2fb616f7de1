#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"

namespace engine {

class Texture;

enum class ShaderPropertyType { Float, Vector, Color, Texture };

// Named shader values as a material, a property block or the global table records them, keyed by
// property id (Shader::PropertyToID). Colours and vectors read as each other (a colour is a vector of
// r, g, b, a); a value of another type, or a missing one, reads as 0 / zero / null.
class ShaderValues {
  public:
    struct Value {
        int id = 0;
        ShaderPropertyType type = ShaderPropertyType::Float;
        float number = 0;
        Vector4 vector;  // also a colour's r, g, b, a
        std::shared_ptr<Texture> texture;
    };

    void SetFloat(int id, float value);
    void SetVector(int id, Vector4 value);
    void SetColor(int id, Color value);
    void SetTexture(int id, std::shared_ptr<Texture> value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vector4 value);
    void SetColor(std::string_view name, Color value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    Color GetColor(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    bool HasFloat(int id) const { return Find(id, ShaderPropertyType::Float) != nullptr; }
    bool HasVector(int id) const;  // a vector or a colour
    bool HasColor(int id) const { return HasVector(id); }
    bool HasTexture(int id) const { return Find(id, ShaderPropertyType::Texture) != nullptr; }
    bool HasProperty(int id) const;
    bool HasFloat(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    bool HasColor(std::string_view name) const { return HasVector(name); }
    bool HasTexture(std::string_view name) const;

    // In the order first set.
    const std::vector<Value>& values() const { return values_; }

  protected:
    void ClearValues() { values_.clear(); }
    bool NoValues() const { return values_.empty(); }

  private:
    const Value* Find(int id, ShaderPropertyType type) const;
    const Value* FindVectorLike(int id) const;
    Value& Slot(int id, ShaderPropertyType type);

    std::vector<Value> values_;
};

}  // namespace engine
