#pragma once

namespace engine {

// Shapes of a tween's progress over its duration. Each maps 0 to 0 and 1 to 1 exactly; the Back kinds
// overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1] (t is clamped).
float EvaluateEase(Ease ease, float t);

}  // namespace engine
