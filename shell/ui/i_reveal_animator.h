#pragma once

#include <functional>

namespace Tovarin {

// An animation a panel's opening waits for instead of its own slide and fade. Reveal starts it and calls
// `onDone` with the animator once it has finished (at once is allowed).
class IRevealAnimator {
  public:
    virtual ~IRevealAnimator() = default;
    virtual void Reveal(std::function<void(IRevealAnimator*)> onDone) = 0;
};

// The closing counterpart. Panels list them, but closing does not run them.
class IHideAnimator {
  public:
    virtual ~IHideAnimator() = default;
    virtual void Hide(std::function<void(IHideAnimator*)> onDone) = 0;
};

}  // namespace Tovarin
