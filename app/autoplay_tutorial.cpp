/*
 * Watches the tutorial's objects on each step, prints what it sees once, and taps the controls
 * their pointers show. The steps are asked in a fixed order (cards, flag, troop box, hero box,
 * auto-cast), and the first with a target to tap ends the call with true. Some lines are only
 * printed, with no tap of their own. `tapping` is shared by all the taps, so one must finish
 * before another starts.
 */
#include "app/autoplay_tutorial.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/tutorial/battle_tutorials.h"
#include "meta/tutorial/cards_tutorial.h"
#include "meta/tutorial/chest_tutorial.h"
#include "meta/tutorial/first_run_tutorial.h"
#include "meta/tutorial/tutorial.h"

namespace Tovarin {

namespace {

// Takes only an object whose own class is exactly T: one of a class derived from T is passed over,
// so related steps are not mixed up.
template <class T>
T* FindStep() {
    for (T* step : engine::FindObjectsOfType<T>(true))
        if (typeid(*step) == typeid(T)) return step;
    return nullptr;
}

}  // namespace

void AutoplayTutorial::Once(std::ostream& out, const std::string& line) {
    if (printed.insert(line).second) out << "Tutorial: " << line << std::endl;
}

bool AutoplayTutorial::Follow(engine::Button* target, const std::string& line, const Tap& tap,
                              std::ostream& out) {
    // False only here, when there is nothing to tap; a refused tap still returns true, so the step
    // stays busy and the next one retries.
    if (!target || !target->gameObject().activeInHierarchy()) return false;
    if (tapping) return true;
    // `line` is copied so that the callback can use it after this call has returned; `out` is a
    // reference and must outlive the tap.
    if (!tap(*target, [this, line, &out] {
            tapping = false;
            Once(out, line);
        }))
        return true;
    tapping = true;
    return true;
}

bool AutoplayTutorial::Step(const std::string& page, const Tap& tap, std::ostream& out) {
    if (page.empty()) return false;
    // The first run is seen under way, or its end already shows on the first page looked at.
    FirstRunTutorial* firstRun = FindStep<FirstRunTutorial>();
    if (firstRun && firstRun->IsRunning()) firstRunSeen = true;
    if (!firstPageSeen) {
        firstPageSeen = true;
        if (page == FirstRunTutorial::kSetupPage && TutorialLevel() == 0) firstRunSeen = true;
    }
    if (firstRunSeen && page == FirstRunTutorial::kSetupPage && firstRun && !firstRun->IsRunning())
        Once(out, "the first launch went straight to the battle setup");
    // Stands below the first-run checks, which only watch and print, and above everything that
    // could start a second tap.
    if (tapping) return true;

    CardsTutorial* cards = FindStep<CardsTutorial>();
    if (cards && page == CardsTutorial::kPage) {
        engine::Button* button = cards->BuyTroopCardButton();
        if (button && !button->gameObject().activeSelf() && !cards->IsDone())
            Once(out, "the card button is hidden at the first level");
        if (cards->mergeWindowInstance.get()) Once(out, "the merge prompt shows after the new cards");
    }
    if (cards && cards->HasPointer())
        return Follow(cards->BuyTroopCardButton(), "pressed the card button it pointed at", tap, out);

    // No tap and no return here: the later steps are still looked at, and the second line waits
    // until the step is inactive, not just its pointer gone.
    if (FlagTutorial* flag = FindStep<FlagTutorial>()) {
        if (flag->HasPointer()) {
            flagPointerSeen = true;
            Once(out, "the fight shows where to tap for the rally flag");
        } else if (flagPointerSeen && !flag->IsActive()) {
            flagPointerSeen = false;
            Once(out, "the rally flag was set where it pointed");
        }
    }

    if (ChestTutorial* chest = FindStep<ChestTutorial>(); chest && chest->HasPointer())
        return Follow(chest->simpleBoxInfoButton.get(), "pressed the troop box it pointed at", tap, out);
    if (HeroChestTutorial* hero = FindStep<HeroChestTutorial>()) {
        if (hero->HasPointer()) {
            // Set when the pointer shows, even if the tap is refused; the close below also waits
            // for the panel's page.
            heroPanelOpen = true;
            return Follow(hero->simpleBoxInfoButton.get(), "pressed the hero box it pointed at", tap, out);
        }
        // The press opened the box's video panel; a player without a video to spare goes back.
        engine::Button* box = hero->simpleBoxInfoButton.get();
        LootBox* lootBox = box ? box->gameObject().GetComponent<LootBox>() : nullptr;
        LootBoxPanel* panel = lootBox ? lootBox->lootBoxPanel.get() : nullptr;
        engine::GameObject* close = panel ? panel->closeButton.get() : nullptr;
        engine::Button* back = close ? close->GetComponent<engine::Button>() : nullptr;
        if (heroPanelOpen && page == LootBox::kPanelTrigger && back) {
            if (tapping) return true;
            if (tap(*back, [this, &out] {
                    tapping = false;
                    heroPanelOpen = false;
                    Once(out, "closed the hero box's video panel");
                }))
                tapping = true;
            return true;
        }
    }

    if (AutoTutorial* autoCast = FindStep<AutoTutorial>()) {
        // `enableLevelIndex` counts from 0, so 4 prints "level 5"; the lock is only reported and
        // does not make the step busy.
        if (autoCast->IsBlocking())
            Once(out, "auto-cast stays locked until level " + std::to_string(autoCast->enableLevelIndex + 1));
        AutoAbility* ability = autoCast->autoAbility.get();
        if (autoCast->HasPointer() && ability)
            return Follow(ability->button.get(), "pressed the auto-cast button it pointed at", tap, out);
    }
    return false;
}

}  // namespace Tovarin
