/*
 * Runs the arena page as routines on the TimeManager: revealing the panel starts the load, which
 * waits for a nickname and the ladder and then fills the rows, and closing the panel stops it.
 * Fights and renames have routines of their own. Each routine holds the page by reference and
 * looks it up again after a wait before using it, since the page may be gone by then. The handles
 * mainRoutine and fightRoutine double as guards against a second start, so they must be emptied
 * when their routine ends.
 */
#include "meta/arena/arena_page.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/time/time_manager.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_user_view.h"
#include "meta/arena/enter_nickname_page.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/campaign/levels_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

void FireScreenTrigger(const char* trigger) {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(trigger);
}

engine::RoutineHandle StartOnDriver(engine::Routine routine) {
    TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance();
    // Without a driver the handle is empty, so the guards stay open and a later call can try
    // again.
    return driver ? driver->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void StopOnDriver(engine::RoutineHandle handle) {
    if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
        driver->StopRoutine(handle);
}

void Open(const engine::Ref<UIPanel>& panel) {
    // An open panel is left alone; LoadRoutine relies on this, as it calls Open on each frame
    // while it waits for the nickname.
    if (UIPanel* target = panel.get(); target && target->state != UIPanel::State::IsOpen) target->Open();
}

void Close(const engine::Ref<UIPanel>& panel) {
    if (UIPanel* target = panel.get(); target && target->state == UIPanel::State::IsOpen) target->Close();
}

}  // namespace

int ArenaPage::CurrentLevel() {
    LevelsManager* levels = LevelsManager::Instance();
    // Without a LevelsManager the level counts as 0, which keeps the arena locked.
    return levels ? levels->CurrentLevel() : 0;
}

ArenaOnlineManager* ArenaPage::Service() const {
    if (ArenaOnlineManager* service = arenaOnlineManager.get()) return service;
    return LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
}

void ArenaPage::InitializeUI() {
    if (!IsLifetimeInitialized()) Pick();
}

void ArenaPage::Initialize() {
    LifetimeManagement::LifetimeBehaviour::Initialize();
    uiPanel = gameObject().GetComponent<UIPanel>();
    // The flag keeps a repeated Initialize from adding the handlers twice; Dispose clears it so
    // that they can be added again.
    if (UIPanel* panel = uiPanel.get(); panel && !subscribed) {
        subscribed = true;
        panel->Revealed.Add<&ArenaPage::OnRevealed>(this);
        panel->Closed.Add<&ArenaPage::OnClosed>(this);
    }
    engine::Transform* target = userViewTarget.get();
    // Rows are made once. If the template lacks its view, the list stays short, which LoadRoutine
    // allows for by checking its size.
    if (!target || !userViews.empty()) return;
    for (int i = 0; i < kLadderRows; ++i) {
        engine::GameObject* row = rowTemplate.Instantiate(target);
        auto* view = row ? row->GetComponent<ArenaUserView>() : nullptr;
        if (!view) {
            engine::Log::Error("The arena row template " + rowTemplate.name() + " has no ArenaUserView");
            return;
        }
        userViews.emplace_back(view);
    }
}

void ArenaPage::Dispose() {
    if (UIPanel* panel = uiPanel.get(); panel && subscribed) {
        panel->Revealed.Remove<&ArenaPage::OnRevealed>(this);
        panel->Closed.Remove<&ArenaPage::OnClosed>(this);
    }
    subscribed = false;
    LifetimeManagement::LifetimeBehaviour::Dispose();
}

void ArenaPage::OnEnable() {
    engine::Log::Info(kFullScreenLog);
    if (IAdsFacade* ads = adsFacade.get()) ads->ShowFullReward("");
}

void ArenaPage::OnInitialized(ArenaOnlineManager* initialized) {
    if (initialized) arenaOnlineManager = initialized;
}

void ArenaPage::OnDisposed(ArenaOnlineManager* disposed) {
    // Only the service held here is dropped, so the end of another one leaves the page connected.
    if (disposed && arenaOnlineManager.get() == disposed)
        arenaOnlineManager = engine::Ref<ArenaOnlineManager>();
}

void ArenaPage::Challenge() {
    Open(challengePanel);
}

void ArenaPage::OnRevealed(UIPanel*) {
    // RenamePlayer also comes through here, so a load already under way is not doubled.
    if (mainRoutine) return;
    mainRoutine = StartOnDriver(LoadRoutine(engine::Ref<ArenaPage>(this)));
}

void ArenaPage::OnClosed(UIPanel*) {
    if (mainRoutine) {
        StopOnDriver(mainRoutine);
        // A stopped routine never reaches its own last line, so the handle is emptied here;
        // otherwise the next reveal would start nothing.
        mainRoutine = {};
    }
    Close(loadingPanel);
    Close(mainPanel);
    // Left open, the challengers would come back stale with the page and their countdown tick unseen.
    Close(challengePanel);
}

engine::Routine ArenaPage::LoadRoutine(engine::Ref<ArenaPage> self) {
    co_await engine::NextFrame{};
    ArenaPage* page = self.get();
    if (!page) co_return;
    // Level 30 opens the arena, level 29 still shows the lock.
    if (CurrentLevel() >= kUnlockLevelIndex) {
        if (engine::GameObject* lock = page->lockedLevelPage.get()) lock->SetActive(false);
        while (true) {
            page = self.get();
            if (!page) co_return;
            ArenaOnlineManager* service = page->Service();
            if (service && service->PlayerInitialized()) break;
            // Until the service has its record there is no nickname to offer: keep waiting.
            if (service && service->HasRecord()) Open(page->enterNicknamePage);
            co_await engine::NextFrame{};
        }
        Close(page->enterNicknamePage);
        Open(page->loadingPanel);
    } else if (engine::GameObject* lock = page->lockedLevelPage.get()) {
        lock->SetActive(true);
    }

    while (true) {
        page = self.get();
        if (!page) co_return;
        ArenaOnlineManager* service = page->Service();
        // Asking is also what starts the load when the ladder is not there yet, so this loop both
        // triggers it and waits for it.
        if (service && service->IsLoaded()) break;
        co_await engine::NextFrame{};
    }
    // The routine keeps its own list, so the rows filled over the next frames all come from one
    // ladder.
    std::vector<ArenaUser> users = page->Service()->GetArenaUsers();
    co_await engine::NextFrame{};
    for (int i = 0; i < kLadderRows; ++i) {
        page = self.get();
        if (!page) co_return;
        // Either list may be the shorter one; rows without a rival keep what they showed before.
        if (i < static_cast<int>(users.size()) && i < static_cast<int>(page->userViews.size()))
            if (ArenaUserView* row = page->userViews[i].get()) row->SetUser(users[i]);
        // Waits after rows 0, 10, 20 and so on to 90, which spreads 100 rows over about ten
        // frames.
        if (i % kRowsPerFrame == 0) co_await engine::NextFrame{};
    }
    page = self.get();
    if (!page) co_return;
    if (ArenaOnlineManager* service = page->Service())
        if (std::optional<ArenaUser> player = service->GetPlayerUser())
            if (ArenaUserView* row = page->playerUserView.get()) row->SetUser(*player);
    co_await engine::NextFrame{};
    page = self.get();
    if (!page) co_return;
    Close(page->loadingPanel);
    Open(page->mainPanel);
    // Emptied last, so Loading() stays true until the main panel is open, and the next reveal can
    // load afresh.
    page->mainRoutine = {};
}

bool ArenaPage::Fight(const ArenaUser& user) {
    if (fightRoutine) return false;
    fightRoutine = StartOnDriver(FightRoutine(engine::Ref<ArenaPage>(this), user));
    // False tells the caller that no fight began, either because one is running or because there
    // is no driver.
    return static_cast<bool>(fightRoutine);
}

// The opponent is taken by value, because the caller's object may be gone while the routine waits.
engine::Routine ArenaPage::FightRoutine(engine::Ref<ArenaPage> self, ArenaUser user) {
    ArenaPage* page = self.get();
    if (!page) co_return;
    if (ArenaOnlineManager* service = page->Service()) service->SetEnemy(user);
    FireScreenTrigger(kNextTrigger);
    // The simulated search takes between 1 and 2 seconds.
    const float wait = 1.0f + page->random.Range(0.0f, 1.0f);
    co_await engine::WaitForSecondsRealtime{wait};
    // From here the page is not needed: the stages are updated and the second trigger fires even
    // if it went away during the wait.
    if (BattleManager* battle = BattleManager::Instance()) battle->UpdateStages();
    co_await engine::NextFrame{};
    FireScreenTrigger(kNextTrigger);
    if ((page = self.get())) page->fightRoutine = {};
}

void ArenaPage::RenamePlayer() {
    StartOnDriver(RenameRoutine(engine::Ref<ArenaPage>(this)));
}

engine::Routine ArenaPage::RenameRoutine(engine::Ref<ArenaPage> self) {
    ArenaPage* page = self.get();
    if (!page) co_return;
    Close(page->mainPanel);
    UIPanel* nickname = page->enterNicknamePage.get();
    auto* entry = nickname ? nickname->gameObject().GetComponentInChildren<EnterNicknamePage>(true) : nullptr;
    if (!entry) co_return;
    engine::Ref<EnterNicknamePage> entryRef(entry);
    // Cleared before the panel opens; a press left from an earlier entry would end the wait below
    // at once.
    entry->okButtonPressed = false;
    Open(page->enterNicknamePage);
    while (true) {
        EnterNicknamePage* current = entryRef.get();
        if (!current) co_return;
        if (current->okButtonPressed) break;
        co_await engine::NextFrame{};
    }
    page = self.get();
    if (!page) co_return;
    Close(page->enterNicknamePage);
    Open(page->mainPanel);
    // Runs the load again so that the player's own row shows the new name.
    page->OnRevealed(page->uiPanel.get());
}

}  // namespace Tovarin
