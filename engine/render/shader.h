#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader_values.h"

namespace engine {

// Shader property ids and the global shader values.
class Shader {
  public:
    // The same name always gives the same id for the life of the process; different names give
    // different ids. Ids start at 1.
    static int PropertyToID(std::string_view name);
    // The name of an id handed out by PropertyToID; empty for any other number.
    static std::string PropertyName(int id);

    // Values every material sees unless it or the renderer's block sets its own. Cleared when the
    // Player shuts down.
    static void SetGlobalFloat(std::string_view name, float value) { Globals().SetFloat(name, value); }
    static void SetGlobalFloat(int id, float value) { Globals().SetFloat(id, value); }
    static void SetGlobalVector(std::string_view name, Vector4 value) { Globals().SetVector(name, value); }
    static void SetGlobalVector(int id, Vector4 value) { Globals().SetVector(id, value); }
    static void SetGlobalColor(std::string_view name, Color value) { Globals().SetColor(name, value); }
    static void SetGlobalColor(int id, Color value) { Globals().SetColor(id, value); }
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
        Globals().SetTexture(name, std::move(value));
    }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> value) {
        Globals().SetTexture(id, std::move(value));
    }
    static float GetGlobalFloat(int id) { return Globals().GetFloat(id); }
    static Vector4 GetGlobalVector(int id) { return Globals().GetVector(id); }
    static Color GetGlobalColor(int id) { return Globals().GetColor(id); }
    static std::shared_ptr<Texture> GetGlobalTexture(int id) { return Globals().GetTexture(id); }
    static float GetGlobalFloat(std::string_view name) { return Globals().GetFloat(name); }
    static Vector4 GetGlobalVector(std::string_view name) { return Globals().GetVector(name); }
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name) {
        return Globals().GetTexture(name);
    }

    static const ShaderValues& globals() { return Globals(); }
    static void ClearGlobals();

  private:
    static ShaderValues& Globals();
};

}  // namespace engine
