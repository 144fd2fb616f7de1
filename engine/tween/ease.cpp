/*
 * Maps normalized time to eased progress with stateless formulas, one case for each curve. Times
 * at or beyond either end are answered before the switch, so the formulas see only values strictly
 * between 0 and 1. Apart from the sine one, the in-out curves join two half-size pieces at t =
 * 0.5.
 */
#include "engine/tween/ease.h"

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Sets the depth of the Back curves: InBack bottoms out at about -0.1 near t = 0.42, and OutBack
// mirrors that to about 1.1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of the same parabola, each recentred on its own low point and raised by its constant.
// For t = 0.5 the second arc applies: 0.5 - 1.5 / 2.75 is about -0.0455, and 7.5625 times its
// square plus 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Exact ends whatever the formula's rounding, so a finished tween never lands a hair off.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - Mathf::Cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return Mathf::Sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return -(Mathf::Cos(Mathf::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, as t nears 0; the early return is what makes the start
            // exactly 0.
            return Mathf::Pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - Mathf::Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Mathf::Pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - Mathf::Pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float v = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * v * v * v + kBack * v * v;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float v = 2.0f * t;
                return v * v * ((kBackInOut + 1.0f) * v - kBackInOut) * 0.5f;
            }
            float v = 2.0f * t - 2.0f;
            return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InBounce:
            // OutBounce run backwards and turned upside down, so t = 0.5 gives 1 - 0.765625 =
            // 0.234375.
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that is none of the enumerators, which then behaves as linear.
    return t;
}

}  // namespace engine
