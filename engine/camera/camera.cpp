/*
 * Keeps the running Player's enabled cameras in a list ordered by instance id and converts points
 * between world, viewport and screen space. A world point goes through the view matrix and the
 * projection, is divided by w, mapped to 0..1 and scaled by the screen size. The way back rebuilds
 * the clip point from the depth kept in z, and rays are built from two such backward conversions.
 * Matrices are worked out anew on each call, so a moved transform or changed setting needs no
 * refresh.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/time/player_registry.h"

namespace engine {

namespace {

// The running Player's enabled cameras in instance-id (creation) order.
using EnabledCameras = PlayerList<Camera>;

bool ById(const Camera* a, const Camera* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    // The list holds raw pointers, so a camera must leave it before its memory goes.
    EnabledCameras::Erase(this);
}

void Camera::OnEnable() {
    std::vector<Camera*>* cameras = EnabledCameras::Writable();
    if (!cameras) return;
    auto& list = *cameras;
    // Inserting at the sorted place puts a re-enabled camera back in creation order, and the check
    // below keeps it from being listed twice.
    auto at = std::lower_bound(list.begin(), list.end(), this, ById);
    if (at == list.end() || *at != this) list.insert(at, this);
}

void Camera::OnDisable() {
    EnabledCameras::Erase(this);
}

Camera* Camera::main() {
    for (Camera* c : EnabledCameras::Items())
        if (c->isMain_) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    return EnabledCameras::Items();
}

void Camera::set_fieldOfView(float degrees) {
    // NaN would pass through clamp, so a non-finite value is dropped and the old angle stays.
    if (Finite(degrees)) fieldOfView_ = std::clamp(degrees, 1e-5f, 179.0f);
}

void Camera::set_nearClipPlane(float value) {
    if (!Finite(value)) return;
    nearClipPlane_ = std::max(value, 1e-5f);
    // Raising near moves far along: near 2000 with far 1000 gives far about 2000.001.
    if (farClipPlane_ <= nearClipPlane_) farClipPlane_ = nearClipPlane_ + 1e-3f;
}

void Camera::set_farClipPlane(float value) {
    if (!Finite(value)) return;
    // Far gives way to near here: asking for 0.1 with near at 0.3 gives 0.301.
    farClipPlane_ = std::max(value, nearClipPlane_ + 1e-3f);
}

void Camera::set_orthographicSize(float value) {
    if (Finite(value) && value > 0.0f) orthographicSize_ = value;
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

void Camera::set_aspect(float value) {
    if (Finite(value) && value > 0.0f) aspectOverride_ = value;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The translation applies first, then the inverse rotation. An unrotated camera at (0, 0, -10)
    // sees the world origin at (0, 0, 10).
    return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        float h = orthographicSize_, w = orthographicSize_ * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // z is the view depth, not the clip depth, because ViewportToWorldPoint needs it to undo the
    // projection.
    return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Rebuild the clip-space point at view depth z and undo the projection.
    Matrix4x4 projection = projectionMatrix();
    float depth = position.z;
    // Depth alone gives w and clip z, which relies on the x and y terms of those two projection
    // rows being zero.
    float w = projection(3, 2) * depth + projection(3, 3);
    // Viewport x 0.75 becomes 0.5 in the -1..1 range, and multiplying by w reverses the divide.
    Vector4 clip((position.x * 2.0f - 1.0f) * w, (position.y * 2.0f - 1.0f) * w,
                 projection(2, 2) * depth + projection(2, 3), w);
    Vector4 view = projection.inverse() * clip;
    return cameraToWorldMatrix().MultiplyPoint3x4(Vector3(view.x / view.w, view.y / view.w, depth));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    return Vector3(position.x / static_cast<float>(pixelWidth()),
                   position.y / static_cast<float>(pixelHeight()), position.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return Vector3(position.x * static_cast<float>(pixelWidth()),
                   position.y * static_cast<float>(pixelHeight()), position.z);
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    // Unprojecting at both planes serves perspective and orthographic cameras alike.
    Vector3 nearPoint = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane_));
    Vector3 farPoint = ViewportToWorldPoint(Vector3(position.x, position.y, farClipPlane_));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

}  // namespace engine
