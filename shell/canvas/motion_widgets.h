#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Small screen widgets that move or size themselves every frame while enabled.

// Turns about the screen axis on game time (so it stands still while paused).
class ZRotation : public TimeManagement::EngineComponentOf<engine::Behaviour, TimeManagement::IUpdatable> {
  public:
    // Degrees per second.
    float speed = 30.0f;

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Bobs up and down on real time.
class SinMovement : public TimeManagement::EngineComponentOf<engine::Behaviour, TimeManagement::IUpdatable> {
  public:
    float amplitude = 0.0f;
    float speed = 0.0f;

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Keeps its own width equal to a reference rectangle's, shifted left by that width.
class SliderSizeCloner : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                                  TimeManagement::IUpdatable> {
  public:
    engine::Ref<engine::RectTransform> referenceSize;
    engine::Ref<engine::RectTransform> selfRect;

    void OnUpdate() override;

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Sizes an image to cover a rectangle (the root rectangle by default) keeping the sprite's aspect.
class FitToRect : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                           TimeManagement::IUpdatable> {
  public:
    engine::Ref<engine::RectTransform> fillRect;
    engine::Ref<engine::Image> image;
    // Sprites are named, not loaded, so the size of the image's sprite is given with it.
    engine::Vector2 spriteSize{1.0f, 1.0f};

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovarin
