/*
 * Works out world placement from the chain of parents and caches it in each transform. Setters of
 * world values convert them to the parent's space and end in the local setters, which mark this
 * transform and the descendants that need it as stale. Reads go through Refresh, which brings the
 * ancestors up to date before composing one level. The parent and child links belong to the game
 * objects, so changes to the hierarchy detach the owned object from one list and attach it to
 * another.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene.h"

namespace engine {

namespace {
Vector3 Mul(Vector3 a, Vector3 b) {
    return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}
// An axis with a zero divisor gives 0 instead of infinity, so a parent flattened on one axis does
// not spoil its children's values.
Vector3 Div(Vector3 a, Vector3 b) {
    auto safe = [](float n, float d) { return d == 0 ? 0.0f : n / d; };
    return Vector3(safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z));
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, and a null argument gives false. SetParent relies on
// the first to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

// Looks at direct children only and returns the first match.
Transform* Transform::Find(const std::string& childName) const {
    for (size_t i = 0; i < childCount(); ++i)
        if (GetChild(i)->gameObject().name() == childName) return GetChild(i);
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // Such a link would close a loop, and every walk up the parents would then run forever.
    if (newParent && newParent->IsChildOf(this))
        throw std::invalid_argument("cannot parent '" + gameObject().name() + "' under its own descendant");
    // Read before detaching, since these values depend on the old ancestors.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    GameObject& self = gameObject();
    bool wasActive = self.activeInHierarchy();
    Scene* scene = &self.scene();
    auto owned = self.DetachFromOwner();
    GameObject* parentObject = newParent ? &newParent->gameObject() : nullptr;
    size_t end = parentObject ? parentObject->children_.size() : scene->roots_.size();
    self.AttachTo(parentObject, scene, std::move(owned), end);
    Touch();  // a new chain of ancestors

    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1, 1, 1);
        // A world scale of 2 under a parent scale of 4 becomes a local scale of 0.5.
        set_localScale(Div(worldScale, parentScale));
    }
    self.PropagateActivation(wasActive);
}

size_t Transform::GetSiblingIndex() const {
    auto& list = gameObject().OwnerList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &gameObject()) return i;
    return 0;
}

// The object is taken out first, so the index counts places among its remaining siblings.
void Transform::SetSiblingIndex(size_t index) {
    GameObject& self = gameObject();
    GameObject* p = self.parent_;
    Scene* s = &self.scene();
    auto owned = self.DetachFromOwner();
    self.AttachTo(p, s, std::move(owned), index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(gameObject().OwnerList().size());
}

void Transform::MarkDirty() {
    dirty_ = true;
    if (!cleanBelow_) return;
    cleanBelow_ = false;
    for (const auto& child : gameObject().children_) child->transform().Touch();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    // Same arithmetic as composing from the root on every read, so the results are bit for bit alike.
    if (Transform* p = parent()) {
        p->Refresh();
        // A parent at (1, 0, 0) turned 90 degrees about Y, with scale 1, puts a child at local (0,
        // 0, 1) at world (2, 0, 0).
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * Mul(p->worldScale_, localPosition_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        worldScale_ = Mul(p->worldScale_, localScale_);
        // Without this the parent's next MarkDirty would skip its children, and this transform
        // would go on returning its old placement.
        p->cleanBelow_ = true;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    inverseValid_ = false;
}

const Quaternion& Transform::InverseRotation() const {
    Refresh();
    if (!inverseValid_) {
        inverseRotation_ = Quaternion::Inverse(worldRotation_);
        inverseValid_ = true;
    }
    return inverseRotation_;
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::set_rotation(Quaternion world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    set_localRotation(p ? p->InverseRotation() * world : world);
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Refresh();
    Vector3 v = worldRotation_ * Mul(worldScale_, local);
    return worldPosition_ + v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // This call also refreshes worldPosition_ and worldScale_, so it must come before they are
    // used below.
    const Quaternion& inverse = InverseRotation();
    Vector3 v = inverse * (world - worldPosition_);
    return Div(v, worldScale_);
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

void Transform::set_position(Vector3 world) {
    Transform* p = parent();
    set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
