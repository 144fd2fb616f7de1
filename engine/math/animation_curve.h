#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

// An authored float function of a float: cubic Hermite pieces between keys sorted by time. Outside the
// keys it holds the first and last values. An infinite tangent makes its piece a step that holds the left
// key's value until the right key.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted (keys with equal times keep their given order). Keys whose time is
    // NaN cannot be placed and are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends: starts and ends at rest.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys.
    float Evaluate(float time) const;

    // Inserted after any keys with the same time; returns its index, or -1 (nothing added) for a NaN time.
    // Two keys at one time make a jump.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Ignores an index out of range.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
