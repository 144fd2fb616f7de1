#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::android {

// A short text shown over the game for a while (a long toast on a phone). Headless, a toast is logged and
// kept in the running Player's list, where a window or a test finds it.
class Toast {
  public:
    static void Show(std::string_view text);
    // The toasts shown in the running game, oldest first; empty without a Player.
    static const std::vector<std::string>& Shown();
};

}  // namespace engine::android
