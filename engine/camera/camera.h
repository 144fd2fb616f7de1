#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// A view of the world through its object's transform: it looks along the transform's forward (+Z) with
// the transform's up, ignoring scale. Screen points are pixels of the whole Screen with the origin at
// the bottom left; viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. In
// every screen or viewport point z is the depth in world units along the camera's forward (negative
// behind the camera, where x and y come out mirrored).
class Camera final : public Behaviour {
  public:
    Camera();
    ~Camera() override;

    // The first enabled camera of an active object, in creation order, that has isMain set; else null.
    static Camera* main();
    // Every enabled camera of an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // Marks the camera as the main one (the scene's "main camera" tag).
    bool isMain() const { return isMain_; }
    void set_isMain(bool value) { isMain_ = value; }

    // Vertical field of view in degrees, kept within [1e-5, 179].
    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees);
    // The near plane is kept above 0 and the far plane beyond the near one.
    float nearClipPlane() const { return nearClipPlane_; }
    void set_nearClipPlane(float value);
    float farClipPlane() const { return farClipPlane_; }
    void set_farClipPlane(float value);
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units, for orthographic cameras.
    float orthographicSize() const { return orthographicSize_; }
    void set_orthographicSize(float value);

    // Width over height: the screen's unless set; ResetAspect follows the screen again.
    float aspect() const;
    void set_aspect(float value);
    void ResetAspect() { aspectOverride_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point (z ignored), unit direction.
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isMain_ = false;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float aspectOverride_ = 0.0f;  // 0: follow the screen
};

}  // namespace engine
