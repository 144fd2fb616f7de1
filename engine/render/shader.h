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

    // Values every material sees unless it or the renderer's block sets its own. They belong to the
    // running Player: each Player starts with none, and without a Player nothing is kept.
    static void SetGlobalFloat(std::string_view name, float value) {
        if (ShaderValues* g = Writable()) g->SetFloat(name, value);
    }
    static void SetGlobalFloat(int id, float value) {
        if (ShaderValues* g = Writable()) g->SetFloat(id, value);
    }
    static void SetGlobalVector(std::string_view name, Vector4 value) {
        if (ShaderValues* g = Writable()) g->SetVector(name, value);
    }
    static void SetGlobalVector(int id, Vector4 value) {
        if (ShaderValues* g = Writable()) g->SetVector(id, value);
    }
    static void SetGlobalColor(std::string_view name, Color value) {
        if (ShaderValues* g = Writable()) g->SetColor(name, value);
    }
    static void SetGlobalColor(int id, Color value) {
        if (ShaderValues* g = Writable()) g->SetColor(id, value);
    }
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
        if (ShaderValues* g = Writable()) g->SetTexture(name, std::move(value));
    }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> value) {
        if (ShaderValues* g = Writable()) g->SetTexture(id, std::move(value));
    }
    static float GetGlobalFloat(int id) { return globals().GetFloat(id); }
    static Vector4 GetGlobalVector(int id) { return globals().GetVector(id); }
    static Color GetGlobalColor(int id) { return globals().GetColor(id); }
    static std::shared_ptr<Texture> GetGlobalTexture(int id) { return globals().GetTexture(id); }
    static float GetGlobalFloat(std::string_view name) { return globals().GetFloat(name); }
    static Vector4 GetGlobalVector(std::string_view name) { return globals().GetVector(name); }
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name) {
        return globals().GetTexture(name);
    }

    static const ShaderValues& globals();

  private:
    // The running Player's table; null without a Player.
    static ShaderValues* Writable();
};

}  // namespace engine
