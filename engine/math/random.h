#pragma once

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Seedable pseudo-random source with its own generator and distributions, so one seed gives the same
// sequence with every compiler, library and platform: xoshiro128** seeded through splitmix64. Every
// distribution below uses only exactly rounded float operations (+ - * / sqrt), never libm.
//
// Two process-wide streams keep battle logic apart from visual effects: Gameplay() for anything that
// decides an outcome, Cosmetic() for anything only seen or heard, so adding a particle never changes a
// battle. Both start from fixed seeds; the app reseeds them when it wants variety. They belong to the main
// thread; jobs take draws made before they are scheduled.
class Random {
  public:
    // The whole generator state; restoring it replays the same draws.
    struct State {
        std::array<std::uint32_t, 4> s{};
        friend bool operator==(const State&, const State&) = default;
    };

    static constexpr std::uint64_t kDefaultGameplaySeed = 0x5EEDBA77u;
    static constexpr std::uint64_t kDefaultCosmeticSeed = 0xC05E71Cu;

    explicit Random(std::uint64_t seed);

    std::uint32_t NextUInt();
    // Uniform in [0, 1] with both ends included: 2^24 evenly spaced values (see UnitFloat).
    float value();
    // Uniform between the bounds, both included; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform integer in [minInclusive, maxExclusive), without modulo bias; minInclusive when
    // maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform point in the disc / ball of radius 1 (boundary included).
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    // Uniform unit vector.
    Vector3 onUnitSphere();
    // Uniform unit rotation.
    Quaternion rotation();

    State state() const { return state_; }
    // An all-zero state would stay zero forever; it is replaced by the state of seed 0.
    void SetState(const State& state);

    // The top 24 bits of a draw mapped evenly onto [0, 1]: 0 gives 0, 0xFFFFFFFF gives exactly 1.
    static float UnitFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

    // The current game's streams (each Player starts with the default seeds); throws std::logic_error
    // when no Player runs.
    static Random& Gameplay();
    static Random& Cosmetic();
    static void SeedGameplay(std::uint64_t seed);
    static void SeedCosmetic(std::uint64_t seed);

  private:
    State state_;
};

}  // namespace engine
