/*
 * Carries transform placements to a job and back. TakeSnapshot copies the placement of each live
 * entry along with its index, the job changes those copies, and WriteBack applies the values that
 * were set. The list is copy-on-write: a snapshot shares it, and methods that change entries go
 * through Changing(), which clones it while someone else holds it. A snapshot's indexes therefore
 * stay right however the array changes in the meantime.
 */
#include "engine/jobs/transform_access_array.h"

#include <stdexcept>

#include "engine/core/prefetch.h"
#include "engine/core/transform.h"

namespace engine {

TransformAccess TransformAccess::From(const Transform& t) {
    TransformAccess a;
    a.position_ = t.position();
    a.rotation_ = t.rotation();
    a.localPosition_ = t.localPosition();
    a.localRotation_ = t.localRotation();
    a.localScale_ = t.localScale();
    return a;
}

// The order matters when a job sets both a local value and its world counterpart: the world setter
// runs last. With dirty_ at 6 (kLocalPosition 4 + kRotation 2), just set_localPosition and then
// set_rotation are called.
void TransformAccess::WriteBack(Transform& t) const {
    if (dirty_ & kLocalPosition) t.set_localPosition(localPosition_);
    if (dirty_ & kLocalRotation) t.set_localRotation(localRotation_);
    if (dirty_ & kLocalScale) t.set_localScale(localScale_);
    if (dirty_ & kPosition) t.set_position(position_);
    if (dirty_ & kRotation) t.set_rotation(rotation_);
}

void detail::TransformSnapshot::WriteBack() const {
    // indexes and access run in parallel: for a list of [A, null, C], indexes is {0, 2} and
    // access[1] belongs to C.
    for (size_t k = 0; k < indexes.size(); ++k) {
        if (k + kPrefetchAhead < indexes.size())
            PrefetchObject((*list)[static_cast<size_t>(indexes[k + kPrefetchAhead])].address());
        // Looked up again because the transform may have been destroyed since the snapshot; its
        // copy is then dropped.
        if (Transform* t = (*list)[static_cast<size_t>(indexes[k])].get()) access[k].WriteBack(*t);
    }
}

struct TransformAccessArray::Store final : detail::NativeAllocation {
    using List = std::vector<Ref<Transform>>;
    Store() : NativeAllocation("TransformAccessArray", Allocator::Persistent) {}
    std::shared_ptr<List> list = std::make_shared<List>();
    const List& transforms() const { return *list; }
    // The list to change: a job's snapshot keeps the one it was scheduled with.
    List& Changing() {
        // A count above one means a snapshot still holds this list. It keeps the old one, and
        // after the clone further changes happen in place until the next snapshot.
        if (list.use_count() > 1) list = std::make_shared<List>(*list);
        return *list;
    }
    // Puts a new list in place instead of clearing the old one, which a snapshot may still be
    // reading.
    void FreeMemory() override { list = std::make_shared<List>(); }
};

// The check sits in the initializer so that it comes before reserve, where -1 would convert to a
// huge size_t.
TransformAccessArray::TransformAccessArray(int capacity)
    : store_(capacity >= 0
                 ? std::make_shared<Store>()
                 : throw std::invalid_argument("TransformAccessArray capacity must not be negative")) {
    store_->list->reserve(capacity);
}

TransformAccessArray::Store& TransformAccessArray::Checked() const {
    return detail::Checked(store_, "TransformAccessArray");
}

bool TransformAccessArray::isCreated() const {
    return store_ && !store_->disposed();
}
int TransformAccessArray::length() const {
    return static_cast<int>(Checked().transforms().size());
}
int TransformAccessArray::capacity() const {
    return static_cast<int>(Checked().transforms().capacity());
}
void TransformAccessArray::set_capacity(int capacity) {
    if (capacity < length()) throw std::invalid_argument("TransformAccessArray capacity below its length");
    Checked().Changing().reserve(capacity);
}

void TransformAccessArray::Add(Transform* transform) {
    Checked().Changing().emplace_back(transform);
}

Transform* TransformAccessArray::operator[](int index) const {
    auto& s = Checked();
    if (index < 0 || index >= length()) detail::ThrowIndexOutOfRange("TransformAccessArray", index, length());
    return s.transforms()[index].get();
}

void TransformAccessArray::Set(int index, Transform* transform) {
    auto& s = Checked();
    if (index < 0 || index >= length()) detail::ThrowIndexOutOfRange("TransformAccessArray", index, length());
    s.Changing()[index] = Ref<Transform>(transform);
}

void TransformAccessArray::RemoveAtSwapBack(int index) {
    auto& s = Checked();
    if (index < 0 || index >= length()) detail::ThrowIndexOutOfRange("TransformAccessArray", index, length());
    auto& list = s.Changing();
    // The last entry fills the gap, so order is not kept: removing index 1 from [A, B, C, D]
    // leaves [A, D, C].
    list[index] = list.back();
    list.pop_back();
}

void TransformAccessArray::Dispose() {
    Checked().Dispose();
}

detail::TransformSnapshot TransformAccessArray::TakeSnapshot() const {
    detail::TransformSnapshot snapshot;
    // Holding this pointer is what raises the use count that Changing() tests.
    snapshot.list = Checked().list;
    const auto& list = *snapshot.list;
    snapshot.indexes.reserve(list.size());
    snapshot.access.reserve(list.size());
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        // Transforms lie scattered in memory: ask for the ones a few steps ahead early.
        if (static_cast<size_t>(i) + kPrefetchAhead < list.size())
            PrefetchObject(list[static_cast<size_t>(i) + kPrefetchAhead].address());
        Transform* t = list[i].get();
        if (!t) continue;
        // Both vectors grow together, so equal positions in them always mean the same transform.
        snapshot.indexes.push_back(i);
        snapshot.access.push_back(TransformAccess::From(*t));
    }
    return snapshot;
}

}  // namespace engine
