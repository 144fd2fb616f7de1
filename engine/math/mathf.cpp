/*
 * Implements the scalar helpers that are not defined inline in the header. The angle functions
 * build on Repeat by way of DeltaAngle, and the integer roundings round in double before passing
 * through SaturateToInt. Most of the rest forwards to the standard math library.
 */
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

namespace {

// The limits are tested before the cast because converting an out-of-range floating value to int
// is undefined behaviour. A double holds both int limits exactly.
int SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself when it is within reach avoids overshooting and lands on it exactly.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Takes the short way round: 350 towards 10 has a delta of 20, so a maxDelta of 5 gives 355,
    // and 30 gives 10. A maxDelta of exactly 20 gives 370, since the result is not wrapped.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: about 0.001 near 1000. The Epsilon term keeps
    // it above zero, so that 0 and 0 pass the strict comparison.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    // floor rounds down for negative t as well: -90 with length 360 gives -90 + 360 = 270. The
    // clamp catches results that rounding pushes just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // One full cycle is twice the length: t = 5 with length 3 gives 3 - |5 - 3| = 1.
    return length - Abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Without elapsed time there is nothing to integrate (and the overshoot fix below would divide by 0).
    if (!(deltaTime > 0.0f)) return current;
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), accurate enough over a frame.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. With an infinite maxSpeed this changes nothing for a
    // finite distance.
    change = Clamp(change, -maxChange, maxChange);
    // Moves the working target to match the limited distance; originalTarget is kept for the
    // overshoot test.
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // output now equals originalTarget, so the velocity becomes 0 and the next step starts at
        // rest.
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Repeat gives a turn in one direction; more than half a circle is shorter the other way. From
    // 10 to 350 gives 340, then -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: 350 to 10 at t = 0.5 gives 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

double Mathf::RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    // Work on the magnitude so that value - floor(value) is exact; the rule is symmetric.
    double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    // On an exact half, an odd whole part moves up to the even neighbour: 3.5 gives 4, while 2.5
    // stays at 2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // Restores the sign, also on zero, so -0.5 gives negative zero.
    return std::copysign(whole, value);
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfToEven(f));
}
int Mathf::RoundToInt(float f) {
    return SaturateToInt(RoundHalfToEven(f));
}
int Mathf::FloorToInt(float f) {
    // Widening to double is exact, so no precision is lost before the range check.
    return SaturateToInt(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Ceil(float f) {
    return std::ceil(f);
}

float Mathf::Pow(float f, float p) {
    return std::pow(f, p);
}
float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Exp(float f) {
    return std::exp(f);
}
float Mathf::Log(float f) {
    return std::log(f);
}
float Mathf::Log10(float f) {
    return std::log10(f);
}
// Angles are in radians here and in the other trigonometric functions, unlike the degrees used by
// DeltaAngle.
float Mathf::Sin(float f) {
    return std::sin(f);
}
float Mathf::Cos(float f) {
    return std::cos(f);
}
float Mathf::Tan(float f) {
    return std::tan(f);
}
float Mathf::Asin(float f) {
    return std::asin(f);
}
float Mathf::Acos(float f) {
    return std::acos(f);
}
float Mathf::Atan(float f) {
    return std::atan(f);
}
float Mathf::Atan2(float y, float x) {
    return std::atan2(y, x);
}

float Mathf::Min(std::initializer_list<float> values) {
    // An empty list has no first element to read below.
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values) result = Min(result, v);
    return result;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = Min(result, v);
    return result;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    // Starting from the first element rather than 0 keeps the result right when all values are
    // negative.
    float result = *values.begin();
    for (float v : values) result = Max(result, v);
    return result;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = Max(result, v);
    return result;
}

}  // namespace engine
