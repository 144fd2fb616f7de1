#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Player;
}

namespace Tovarin {

// Plays campaign battles the way a player does: it looks at the page the screens show and presses that
// page's buttons (play, fight, continue; resume on a pause; a due box on the home page; in a war the hero's
// button when it is ready, the flag button when a reinforcement is ready) and taps the field once a war to
// place the rally flag, nothing else. One line per battle and a summary go to `out`. Saves of the running
// game that failed: its save files' and the installed settings store's.
int FailedSaveCount();

class Autoplay {
  public:
    struct Options {
        int battles = 1;
        float frameTime = 1.0f / 60;
        // Game seconds a war may last, and game seconds a page may stand without progress, before the run
        // is called stalled.
        double warCapSeconds = 900;
        double pageCapSeconds = 60;
        // Asked before every frame; true ends the run early (the window was closed).
        std::function<bool()> stopRequested;
    };

    // What one battle came to.
    struct BattleRecord {
        int level = 0;        // 1-based campaign level played
        std::string mission;  // "Normal mission 3/10" when the fight was a daily mission
        int playerUnits = 0;
        int enemyUnits = 0;
        std::string winner;
        double gameSeconds = 0;
        int coinsEarned = 0;
        int gemsEarned = 0;
        int coinsAfter = 0;
        int gemsAfter = 0;
        // How often each hero of the war cast its ultimate, the player's first: "Wizard" or "enemy Medusa".
        std::vector<std::pair<std::string, int>> heroCasts;
        bool flagPlaced = false;  // the tap for the flag was made
        bool flagMoved = false;   // and the flag went there
        int reinforcements = 0;   // rally-flag presses that sent a warrior
    };

    Autoplay(engine::Player& player, Options options, std::ostream& out);

    // Steps frames until the battles are played (0) or the run stalls (3, with a message on `out`); 4 when
    // the battles were played but saves failed (the summary counts them).
    int Run();

    // Called after each battle with its record, before its line is printed.
    std::function<void(const BattleRecord&)> onBattle;

  private:
    class Session;

    engine::Player& player;
    Options options;
    std::ostream& out;
};

}  // namespace Tovarin
