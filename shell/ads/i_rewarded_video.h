#pragma once

#include <functional>
#include <string_view>

namespace Tovarin {

// The publisher's rewarded video, as the game's screens ask for it. The bridge that shows it lives above
// the screens; a screen reaches it through this interface (the scene gives it).
class IRewardedVideo {
  public:
    virtual ~IRewardedVideo() = default;
    // Asks for a rewarded video at `position` ("" or "1"); `reward` runs once, on the main thread, when
    // the video pays; never when the request is refused or the video does not complete.
    virtual void ShowReward(std::string_view position, std::function<void()> reward) = 0;
};

}  // namespace Tovarin
