#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's arena visits: once the arena is open it goes there from the home page while free
// challenges are left today, enters the offered nickname on a first visit, challenges the first
// challenger, and after each fight prints how the rating moved.
class AutoplayArena {
  public:
    using Press = std::function<bool(const char* button)>;
    using Tap = std::function<bool(engine::Button& button, std::function<void()> done)>;

    // On the home page: true while a free challenge waits and the arena is being opened.
    bool OnHomePage(const Press& press);
    // On the arena page: one step towards a fight, or back home once the free challenges are spent or
    // no more battles are to be played.
    void OnArenaPage(const Press& press, const Tap& tap, bool moreBattles);
    // After a finished battle: for an arena fight, the rating change.
    void OnBattleFinished(std::ostream& out);

    int Fought() const { return fought; }

  private:
    int fought = 0;
    // Set when a challenge was tapped: the opponent and the player's rating then.
    std::optional<std::pair<std::string, int>> pending;
    bool tapping = false;
};

}  // namespace Tovarin
