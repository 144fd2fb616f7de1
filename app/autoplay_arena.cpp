/*
 * Works as a step function: each call looks at which panel is open, makes at most one press or
 * tap, and leaves the rest to later calls. An accepted challenge tap ends with the rival's name
 * and the player's rating stored in `pending`, which the next finished battle turns into the
 * printed rating change. `tapping` holds back further steps until the tap's callback has run.
 */
#include "app/autoplay_arena.h"

#include <optional>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_challenge_page.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_page.h"
#include "meta/arena/arena_user_view.h"
#include "meta/campaign/levels_manager.h"
#include "scenes/main_arena.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

namespace {

ArenaOnlineManager* Service() {
    return LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
}

// An empty reference counts as closed, and so does an open panel whose object is inactive in the
// hierarchy.
bool IsOpen(const engine::Ref<UIPanel>& panel) {
    UIPanel* target = panel.get();
    return target && target->state == UIPanel::State::IsOpen && target->gameObject().activeInHierarchy();
}

bool FreeChallengeWaits() {
    LevelsManager* levels = LevelsManager::Instance();
    ArenaOnlineManager* service = Service();
    return levels && levels->CurrentLevel() >= ArenaPage::kUnlockLevelIndex && service &&
           service->HasRecord() && service->HasDailyTries();
}

}  // namespace

// The result of the press is not looked at: after a refused one this still returns true, and the
// next call presses again.
bool AutoplayArena::OnHomePage(const Press& press) {
    if (!FreeChallengeWaits()) return false;
    press(Scenes::kArenaButton);
    return true;
}

void AutoplayArena::OnArenaPage(const Press& press, const Tap& tap, bool moreBattles) {
    if (tapping) return;
    auto* page = engine::FindObjectOfType<ArenaPage>(true);
    ArenaOnlineManager* service = Service();
    LevelsManager* levels = LevelsManager::Instance();
    // Reached by a stray tap while the arena is locked, or before its record is read: nothing to do here.
    if (!page || !service || !service->HasRecord() || !levels ||
        levels->CurrentLevel() < ArenaPage::kUnlockLevelIndex) {
        // An open challenge panel is closed first, and a later call presses back. With no page the
        // empty reference counts as closed, so back is pressed at once.
        if (!IsOpen(page ? page->challengePanel : engine::Ref<UIPanel>()))
            press(Scenes::MainScreens::kBackButton);
        else
            press(Scenes::kArenaChallengeCloseButton);
        return;
    }
    if (page->Fighting()) return;
    if (IsOpen(page->enterNicknamePage)) {
        // The offered name is the player's: taken as it is.
        press(Scenes::kNicknameOkButton);
        return;
    }
    const bool fight = moreBattles && service->HasDailyTries();
    if (IsOpen(page->challengePanel)) {
        if (!fight) {
            press(Scenes::kArenaChallengeCloseButton);
            return;
        }
        auto* challenge = engine::FindObjectOfType<ArenaChallengePage>(true);
        ArenaUserView* row =
            challenge && !challenge->userViews.empty() ? challenge->userViews[0].get() : nullptr;
        engine::GameObject* button = row ? row->dailyTryChallengeButton.get() : nullptr;
        auto* free = button ? button->GetComponent<engine::Button>() : nullptr;
        const std::optional<ArenaUser>& rival = row ? row->GetUser() : std::nullopt;
        std::optional<ArenaUser> self = service->GetPlayerUser();
        // While the row is not filled or its button is hidden, nothing is pressed and the next
        // call looks again.
        if (!free || !rival || !self || !button->activeInHierarchy()) return;
        std::pair<std::string, int> before(rival->nickname, self->rating);
        // The callback outlives this call, so it carries its own copy of name and rating.
        // `tapping` is set after `tap` returns, which relies on `done` running later and not
        // inside `tap`.
        if (tap(*free, [this, before] {
                tapping = false;
                pending = before;
            }))
            tapping = true;
        return;
    }
    if (!IsOpen(page->mainPanel)) return;  // still loading
    if (fight)
        press(Scenes::kArenaChallengeButton);
    else
        press(Scenes::MainScreens::kBackButton);
}

void AutoplayArena::OnBattleFinished(std::ostream& out) {
    if (!pending) return;
    ArenaOnlineManager* service = Service();
    std::optional<ArenaUser> self = service ? service->GetPlayerUser() : std::nullopt;
    // Without a player record the old rating is used, giving a change of 0. From 100 to 107 prints
    // (+7), from 100 to 95 prints (-5).
    const int after = self ? self->rating : pending->second;
    const int change = after - pending->second;
    ++fought;
    out << "Arena fight " << fought << " against " << pending->first << ": rating " << pending->second
        << " -> " << after << " (" << (change > 0 ? "+" : "") << change << ")";
    if (self) out << ", ladder position " << self->ratingPosition;
    out << std::endl;
    // Cleared so that the next battle outside the arena prints no arena line.
    pending.reset();
}

}  // namespace Tovarin
