#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// Placement of a game object in its parent's space, and its place in the hierarchy.
class Transform final : public Component {
  public:
    // Hierarchy.
    Transform* parent() const;
    // Reparents. With worldPositionStays the world placement is kept; otherwise the local one.
    // A null parent makes the object a root of its current scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return gameObject().childCount(); }
    Transform* GetChild(size_t index) const { return &gameObject().GetChild(index)->transform(); }
    Transform* Find(const std::string& childName) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Local placement.
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 v) {
        localPosition_ = v;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 v) {
        localScale_ = v;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    // World placement.
    Vector3 position() const;
    void set_position(Vector3 world);
    Quaternion rotation() const;
    void set_rotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        set_position(p);
        set_rotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void set_forward(Vector3 dir) { set_rotation(Quaternion::LookRotation(dir)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    void Translate(Vector3 delta) { set_position(position() + delta); }
    void Rotate(Vector3 eulerDegrees) {
        set_localRotation(localRotation_ * Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
    }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up);

  private:
    friend class GameObject;
    Transform() = default;

    // World placement is read far more often than it changes, so it is kept and recomputed only after
    // this transform or an ancestor changed. A dirty transform has only dirty descendants (a read cleans
    // the ancestors first), so marking stops at the first one already dirty; and a transform none of
    // whose children was read since it was last marked skips its children altogether (most objects'
    // parts are never read while the object moves every frame).
    void Touch() {
        if (!dirty_) MarkDirty();
    }
    void MarkDirty();
    void Refresh() const;

    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};

    // The inverse of the world rotation, for writes of world values to children; worked out on demand.
    const Quaternion& InverseRotation() const;

    mutable bool dirty_ = true;
    // False: every descendant is dirty. Set by a child that becomes clean.
    mutable bool cleanBelow_ = false;
    mutable bool inverseValid_ = false;
    mutable Quaternion inverseRotation_ = Quaternion::identity;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
