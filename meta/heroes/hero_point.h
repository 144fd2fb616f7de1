#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/mouse_events.h"
#include "engine/math/color.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// A spot on the player's side of the battlefield where the active hero can stand. A tap on its collision
// box (press and release on it) makes it the active spot, but only between battles.
class HeroPoint : public LifetimeManagement::LifetimeBehaviour,
                  public TimeManagement::IUpdatable,
                  public engine::IMouseHandler {
  public:
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // ---- editor values ----
    engine::Ref<engine::Renderer> highlightRenderer;
    engine::Color highlightColor = engine::Color(1, 1, 1, 1);
    // The name of the colour value in the highlight's material.
    std::string colorPropertyName = "_Color";

    // ---- state ----
    int colorPropertyID = 0;
    engine::MaterialPropertyBlock propertyBlock;

    bool IsHighlighted() const { return highlighted; }
    // Pulses the highlight every frame until EndHighlight; left for scene events.
    void StartHighlight();
    void EndHighlight();

    void OnUpdate() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

  protected:
    void Construct() override;
    void OnDisable() override;

  private:
    // The pointer is over this point's collision box.
    bool PointerOver() const;

    bool highlighted = false;
    bool pressed = false;
};

}  // namespace Tovarin
