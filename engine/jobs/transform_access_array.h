#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/jobs/native_container.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform;

// A job's copy of one transform's placement, taken when the job is scheduled. What the job sets is
// written back to the transform on the main thread when the job completes: local values first, then
// world values; values the job did not set are left alone.
class TransformAccess {
  public:
    Vector3 position() const { return position_; }
    void set_position(Vector3 v) {
        position_ = v;
        dirty_ |= kPosition;
    }
    Quaternion rotation() const { return rotation_; }
    void set_rotation(Quaternion q) {
        rotation_ = q;
        dirty_ |= kRotation;
    }
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 v) {
        localPosition_ = v;
        dirty_ |= kLocalPosition;
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = q;
        dirty_ |= kLocalRotation;
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 v) {
        localScale_ = v;
        dirty_ |= kLocalScale;
    }

    static TransformAccess From(const Transform& transform);
    void WriteBack(Transform& transform) const;

  private:
    enum : unsigned {
        kPosition = 1,
        kRotation = 2,
        kLocalPosition = 4,
        kLocalRotation = 8,
        kLocalScale = 16
    };
    Vector3 position_;
    Quaternion rotation_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_;
    unsigned dirty_ = 0;
};

namespace detail {

// The transforms of one scheduled job: the array's list as it was when the job was scheduled (shared
// with the array, which copies it before changing it while a job holds it), the live entries (by index)
// and their copies.
struct TransformSnapshot {
    std::shared_ptr<const std::vector<Ref<Transform>>> list;
    std::vector<int> indexes;
    std::vector<TransformAccess> access;
    void WriteBack() const;
};

}  // namespace detail

// Transforms for a parallel job over transforms (Jobs::ScheduleParallel). Entries may be empty (null or
// destroyed transforms are skipped by jobs). Main thread only; Dispose when done (it is tracked like the
// native containers, with Persistent lifetime).
class TransformAccessArray {
  public:
    TransformAccessArray() = default;
    explicit TransformAccessArray(int capacity);

    bool isCreated() const;
    int length() const;
    int capacity() const;
    void set_capacity(int capacity);

    void Add(Transform* transform);
    // Null for an empty entry or a destroyed transform.
    Transform* operator[](int index) const;
    void Set(int index, Transform* transform);
    void RemoveAtSwapBack(int index);
    void Dispose();

    detail::TransformSnapshot TakeSnapshot() const;

  private:
    struct Store;
    Store& Checked() const;
    std::shared_ptr<Store> store_;
};

}  // namespace engine
