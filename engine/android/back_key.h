#pragma once

namespace engine {
class Player;
}

namespace engine::android {

// The phone's back key (Escape on a keyboard). A press is queued and reads as "down" for exactly the
// next frame, from its start; presses queued for the same frame count once.
class BackKey {
  public:
    explicit BackKey(Player& player);
    ~BackKey();
    BackKey(const BackKey&) = delete;
    BackKey& operator=(const BackKey&) = delete;

    // Ignored without a Player.
    static void Press();
    // True during the frame after a press; false without a Player.
    static bool GetDown();

  private:
    Player& player_;
    int hookId_ = 0;
    bool queued_ = false;
    bool down_ = false;
};

}  // namespace engine::android
