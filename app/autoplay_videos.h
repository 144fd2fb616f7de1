#pragma once

#include <functional>

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's side of the rewarded videos the pages offer: when the coin shortage popup shows, it taps
// the popup's video button and waits while the SDK plays the video; a video that pays counts as watched.
// A request that shows nothing (refused, or no SDK) is given up after the video's usual wait, and the
// popup is closed.
class AutoplayVideos {
  public:
    // Presses a button where it shows on the screen; false when it could not (too soon after the last).
    using Tap = std::function<bool(engine::Button&)>;

    // One look per frame; true while the popup or its video holds the screen (the page is left alone).
    bool Busy(const Tap& tap);
    // True once after a video paid: the purchase it was for may be tried again.
    bool TakePaid();
    int watched() const { return watched_; }

  private:
    bool asked_ = false;
    double askedAt_ = 0;
    int paidBefore_ = 0;
    bool givenUp_ = false;  // the popup is being closed
    bool paid_ = false;
    int watched_ = 0;
};

}  // namespace Tovarin
