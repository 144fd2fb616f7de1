#include "engine/math/random.h"

#include <cmath>
#include <stdexcept>

#include "engine/time/player.h"

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

Random::State StateFromSeed(std::uint64_t seed) {
    Random::State state;
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x);
    std::uint64_t b = SplitMix64(x);
    state.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if (state == Random::State{}) state.s[0] = 1;  // cannot happen for splitmix output, kept as a guard
    return state;
}

}  // namespace

Random::Random(std::uint64_t seed) : state_(StateFromSeed(seed)) {}

std::uint32_t Random::NextUInt() {
    auto& s = state_.s;
    std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    return UnitFloat(NextUInt());
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    // This form returns each bound exactly at t = 0 and t = 1; the clamp removes a rounding step past a
    // bound.
    float v = maxInclusive * t + minInclusive * (1.0f - t);
    float lo = Mathf::Min(minInclusive, maxInclusive);
    float hi = Mathf::Max(minInclusive, maxInclusive);
    return Mathf::Clamp(v, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift with rejection of the short first zone (unbiased for any span).
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

Vector2 Random::insideUnitCircle() {
    // Rejection keeps the result uniform and free of sin/cos, whose last bits differ between libraries.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float sqrMag = p.sqrMagnitude();
        // Points too near the centre would lose their direction when scaled up.
        if (sqrMag > 1e-4f) return p / std::sqrt(sqrMag);
    }
}

Quaternion Random::rotation() {
    // A point of the 4-ball projected onto its surface is uniform over rotations.
    for (;;) {
        Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float sqrMag = Quaternion::Dot(q, q);
        if (sqrMag > 1e-4f && sqrMag <= 1.0f) return Quaternion::Normalize(q);
    }
}

void Random::SetState(const State& state) {
    state_ = state == State{} ? StateFromSeed(0) : state;
}

namespace {

// Each game draws from streams of its own, starting from the default seeds.
struct Streams {
    Random gameplay{Random::kDefaultGameplaySeed};
    Random cosmetic{Random::kDefaultCosmeticSeed};
};

Streams& CurrentStreams() {
    Player* player = Player::Current();
    if (!player) throw std::logic_error("the random streams belong to a game, and no Player runs");
    return player->Service<Streams>();
}

}  // namespace

Random& Random::Gameplay() {
    return CurrentStreams().gameplay;
}

Random& Random::Cosmetic() {
    return CurrentStreams().cosmetic;
}

void Random::SeedGameplay(std::uint64_t seed) {
    Gameplay() = Random(seed);
}
void Random::SeedCosmetic(std::uint64_t seed) {
    Cosmetic() = Random(seed);
}

}  // namespace engine
