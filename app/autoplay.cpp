#include "app/autoplay.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "battle/flow/war_manager.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Between two presses of a button: a player's tap, and more than the screens' switch lock.
constexpr double kPressInterval = 0.3;
// How long the result page is looked at before continuing.
constexpr double kResultReadSeconds = 0.5;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

BagAbility* Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* player = battle ? battle->player.get() : nullptr;
    return player ? player->GetAbility<BagAbility>() : nullptr;
}

}  // namespace

class Autoplay::Session {
  public:
    Session(Autoplay& owner) : owner(owner) {}
    ~Session() {
        for (engine::Connection& connection : connections) connection.Disconnect();
    }

    // False when the run must stop; `exitCode` tells why.
    bool Step() {
        owner.player.Step(owner.options.frameTime);
        double now = engine::Time::time();
        if (!Subscribe()) return Stall("the battlefield has no war manager");
        UIStateController* screens = UIStateController::Instance();
        UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
        std::string page = state ? state->name : "";
        if (page != lastPage) {
            lastPage = page;
            pageSince = now;
        }

        if (page == "HomePage") {
            if (resultSeen) FinishBattle();
            if (played >= owner.options.battles) return false;
            Press(*screens, page, Scenes::MainScreens::kPlayButton, now);
        } else if (page == "BattleSettingsPage") {
            if (!walletBefore) {
                if (BagAbility* wallet = Wallet())
                    walletBefore = std::make_pair(wallet->SoftCoin.Value(), wallet->HardCoin.Value());
                if (LevelsManager* campaign = LevelsManager::Instance()) record.level = campaign->CurrentLevel() + 1;
            }
            Press(*screens, page, Scenes::MainScreens::kFightButton, now);
        } else if (page == "FightPage") {
            if (warStarted && now - warStart > owner.options.warCapSeconds)
                return Stall("battle " + std::to_string(played + 1) + " did not end within " +
                             Seconds(owner.options.warCapSeconds) + " game seconds");
            if (!warStarted && now - pageSince > owner.options.pageCapSeconds)
                return Stall("battle " + std::to_string(played + 1) + " never started (is a field empty?)");
            return true;
        } else if (page == "PausePage") {
            Press(*screens, page, Scenes::MainScreens::kResumeButton, now);
        } else if (page == "ResultPage") {
            ResultPage* result = screens->gameObject().GetComponentInChildren<ResultPage>(true);
            if (result && result->isAllreadyShown && now - pageSince >= kResultReadSeconds) {
                if (!resultSeen) {
                    resultSeen = true;
                    if (BagAbility* wallet = Wallet()) {
                        record.coinsAfter = wallet->SoftCoin.Value();
                        record.gemsAfter = wallet->HardCoin.Value();
                    }
                }
                Press(*screens, page, Scenes::MainScreens::kContinueButton, now);
            }
        }
        if (now - pageSince > owner.options.pageCapSeconds)
            return Stall("the page \"" + page + "\" stood still for " + Seconds(owner.options.pageCapSeconds) +
                         " game seconds");
        return true;
    }

    void PrintSummary() {
        std::ostream& out = owner.out;
        out << "Played " << played << (played == 1 ? " battle: " : " battles: ") << won << " won, "
            << played - won << " lost";
        if (LevelsManager* campaign = LevelsManager::Instance())
            out << "; the campaign stands at level " << campaign->CurrentLevel() + 1;
        if (BagAbility* wallet = Wallet())
            out << "; wallet " << wallet->SoftCoin.Value() << " coins, " << wallet->HardCoin.Value() << " gems";
        out << std::endl;
    }

    int exitCode = 0;

  private:
    bool Subscribe() {
        WarManager* war = WarManager::Instance();
        if (!war) return engine::Time::frameCount() < 3;
        if (war == subscribed) return true;
        subscribed = war;
        connections.push_back(war->Started.Add([this](WarManager* w) {
            warStarted = true;
            warStart = engine::Time::time();
            record.playerUnits = w->playerCharacters.Count();
            record.enemyUnits = w->botCharacters.Count();
        }));
        connections.push_back(war->Win.Add([this](WarManager*, const CharactersGroup* winner) {
            record.winner = winner ? winner->name() : "nobody";
            // The result comes one second after the last death; the fight itself ended then.
            record.gameSeconds = engine::Time::time() - warStart - WarManager::kResultDelay;
        }));
        return true;
    }

    void Press(UIStateController& screens, const std::string& page, const char* name, double now) {
        if (now - lastPress < kPressInterval) return;
        engine::Button* button = Scenes::FindPageButton(screens, page.c_str(), name);
        if (!button || !button->gameObject().activeInHierarchy()) return;
        lastPress = now;
        button->Click();
    }

    void FinishBattle() {
        ++played;
        if (walletBefore) {
            record.coinsEarned = record.coinsAfter - walletBefore->first;
            record.gemsEarned = record.gemsAfter - walletBefore->second;
        }
        bool playerWon = false;
        if (WarManager* war = WarManager::Instance())
            playerWon = war->playersGroup && record.winner == war->playersGroup->name();
        if (playerWon) ++won;
        if (owner.onBattle) owner.onBattle(record);
        owner.out << "Battle " << played << ": level " << record.level << ", " << record.playerUnits << " vs "
                  << record.enemyUnits << " units, " << record.winner << " won in " << Seconds(record.gameSeconds)
                  << " s; earned " << record.coinsEarned << " coins, " << record.gemsEarned
                  << " gems; wallet " << record.coinsAfter << " coins, " << record.gemsAfter << " gems"
                  << std::endl;
        record = BattleRecord{};
        walletBefore.reset();
        resultSeen = false;
        warStarted = false;
    }

    bool Stall(const std::string& why) {
        owner.out << "Stalled: " << why << std::endl;
        exitCode = 3;
        return false;
    }

    Autoplay& owner;
    WarManager* subscribed = nullptr;
    std::vector<engine::Connection> connections;
    std::string lastPage;
    double pageSince = 0;
    double lastPress = -1;
    bool warStarted = false;
    double warStart = 0;
    bool resultSeen = false;
    std::optional<std::pair<int, int>> walletBefore;
    BattleRecord record;
    int played = 0;
    int won = 0;
};

Autoplay::Autoplay(engine::Player& player, Options options, std::ostream& out)
    : player(player), options(options), out(out) {}

int Autoplay::Run() {
    Session session(*this);
    while (session.Step()) {
    }
    if (session.exitCode == 0) session.PrintSummary();
    return session.exitCode;
}

}  // namespace Tovarin
