#pragma once

#include <string>

#include "engine/core/event.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/unit.h"

namespace Tovarin {

// One quest of the day: a unit whose abilities are its progress condition and the lockers that keep it
// out of the draw. Made from a template by the quests manager, which remembers the template's index.
class DailyQuest : public UnitFramework::Unit<DailyQuest> {
  public:
    // After progress was added (also when it did not move) and after a claim.
    engine::Event<DailyQuest*> Changed;

    // ---- editor values ----
    // Localization key of the quest text; the object's name when left empty.
    std::string description;
    int neededProgress = 1;
    int moneyReward = 0;

    // ---- state ----
    int progress = 0;
    bool isClaimed = false;
    int templateIndex = -1;

    bool IsComplete() const { return progress >= neededProgress; }
    // Exactly done and not yet paid: what the claim button and the badge look for.
    bool HasRewardToClaim() const { return progress == neededProgress && !isClaimed; }
    // The description key, or the object's name when none was authored.
    std::string DescriptionKey() const;

    // Progress stays within 0 .. neededProgress; Changed is raised either way.
    void AddProgress(int progressToAdd);
    // Pays moneyReward into the player's wallet once; a second claim does nothing.
    void Claim();
};

// A quest's progress source: each kind listens to one game event and adds progress to its quest.
class DailyQuestCondition : public UnitFramework::Ability<DailyQuest> {
  protected:
    void AddProgress(int amount);
};

// Holds a quest back from the daily draw while IsAvailable answers false.
class DailyQuestLocker : public UnitFramework::Ability<DailyQuest> {
  public:
    virtual bool IsAvailable() = 0;
};

}  // namespace Tovarin
