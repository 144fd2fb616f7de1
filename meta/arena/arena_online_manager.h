#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/text/time_span.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/arena/arena_user.h"

namespace Tovarin {

// The arena service the arena pages and the arena battle source talk to. Every ladder it serves is made
// on the device.
class ArenaOnlineManager : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr int kCellCount = 49;

    // True once the ladder is there. While it is not, a query starts (at most one) simulated load.
    virtual bool IsLoaded() = 0;
    // Loads (true) or drops (false) the ladder.
    virtual void SetIsLoaded(bool value) = 0;
    // The chosen opponent's army, one entry per cell (row * 7 + column); empty while the record is not
    // loaded.
    virtual std::vector<std::optional<Squad>> GetEnemySquadSetup() = 0;
    // The ladder rivals by position; empty while not loaded.
    virtual std::vector<ArenaUser> GetArenaUsers() = 0;
    // Five fresh challengers around the player, best rating first; empty while the record is not loaded.
    virtual std::vector<ArenaUser> GetChallengeUsers() = 0;
    virtual void SetEnemy(const ArenaUser& enemy) = 0;
    // The stored opponent; none before the first SetEnemy.
    virtual std::optional<ArenaUser> GetEnemyUser() = 0;
    // The opponent's hero type; null when there is none.
    virtual SquadInfoPtr GetEnemyHero() = 0;
    // The player's refreshed entry; none while the record is not loaded.
    virtual std::optional<ArenaUser> GetPlayerUser() = 0;
    // The player has chosen a nickname.
    virtual bool PlayerInitialized() = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void AddPlayerRating(int rating) = 0;
    virtual void GetDailyTries(int& leftTries, int& totalTries) = 0;
    virtual bool HasDailyTries() = 0;
    virtual bool HasHardcoinTries() = 0;
    // Spends a free try, else one hard coin; false when neither could be spent.
    virtual bool TryUseDailyTry() = 0;
    // Time left until the free tries refill (refilling them once that time has passed).
    virtual engine::TimeSpan GetDailyTriesRefreshTime() = 0;

    // The army rating of the player's current field.
    int CalculatePlayerRating();

    // Whether the saved record has been read; before that the player operations answer as empty.
    virtual bool HasRecord() const = 0;
};

}  // namespace Tovarin
