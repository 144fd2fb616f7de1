/*
 * Fills the challenge page each time its panel is revealed and keeps a countdown running until the
 * panel closes. Initialize joins the panel's events and builds the rows once; OnRevealed then
 * pulls challengers and tries from the online manager and starts the routine that OnClosed stops.
 * The manager is reached through Service, which may return null, so its callers check it.
 */
#include "meta/arena/arena_challenge_page.h"

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/time/time_manager.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_user_view.h"

namespace Tovarin {

std::string ArenaChallengePage::LeftTriesText(int left, int total) {
    return engine::Format(kLeftTriesFormat, engine::Localization::Instance().GetText(kLeftTriesKey), left,
                          total);
}

std::string ArenaChallengePage::RefreshText(engine::TimeSpan left) {
    return engine::Format(kRefreshFormat, engine::Localization::Instance().GetText(kRefreshKey), left.Hours(),
                          left.Minutes(), left.Seconds());
}

// Falls back to the cached lookup while no reference has been delivered by OnInitialized, or after
// OnDisposed has dropped it.
ArenaOnlineManager* ArenaChallengePage::Service() const {
    if (ArenaOnlineManager* service = arenaOnlineManager.get()) return service;
    return LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
}

void ArenaChallengePage::InitializeUI() {
    if (!IsLifetimeInitialized()) Pick();
}

void ArenaChallengePage::Initialize() {
    LifetimeManagement::LifetimeBehaviour::Initialize();
    uiPanel = gameObject().GetComponent<UIPanel>();
    // The flag keeps a second Initialize from joining the events again, which would run each
    // handler twice per event.
    if (UIPanel* panel = uiPanel.get(); panel && !subscribed) {
        subscribed = true;
        panel->Revealed.Add<&ArenaChallengePage::OnRevealed>(this);
        panel->Closed.Add<&ArenaChallengePage::OnClosed>(this);
    }
    engine::Transform* target = userViewsTarget.get();
    // Rows already built are reused, so initializing again does not add another five under the
    // target.
    if (!target || !userViews.empty()) return;
    for (int i = 0; i < kChallengers; ++i) {
        engine::GameObject* row = rowTemplate.Instantiate(target);
        auto* view = row ? row->GetComponent<ArenaUserView>() : nullptr;
        if (!view) {
            engine::Log::Error("The challenger row template " + rowTemplate.name() + " has no ArenaUserView");
            return;
        }
        userViews.emplace_back(view);
    }
}

void ArenaChallengePage::Dispose() {
    // Both events were joined, so both are left: a page gone must not hear a later close.
    if (UIPanel* panel = uiPanel.get(); panel && subscribed) {
        panel->Revealed.Remove<&ArenaChallengePage::OnRevealed>(this);
        panel->Closed.Remove<&ArenaChallengePage::OnClosed>(this);
    }
    subscribed = false;
    LifetimeManagement::LifetimeBehaviour::Dispose();
}

void ArenaChallengePage::OnInitialized(ArenaOnlineManager* initialized) {
    if (initialized) arenaOnlineManager = initialized;
}

void ArenaChallengePage::OnDisposed(ArenaOnlineManager* disposed) {
    // Only the instance held here clears the reference, so the disposal of an older manager cannot
    // drop its replacement.
    if (disposed && arenaOnlineManager.get() == disposed)
        arenaOnlineManager = engine::Ref<ArenaOnlineManager>();
}

void ArenaChallengePage::OnRevealed(UIPanel*) {
    ArenaOnlineManager* service = Service();
    // Without a record nothing is touched: rows and texts stay as they are and no countdown
    // starts.
    if (!service || !service->HasRecord()) return;
    std::vector<ArenaUser> challengers = service->GetChallengeUsers();
    for (size_t i = 0; i < userViews.size() && i < challengers.size(); ++i)
        if (ArenaUserView* row = userViews[i].get()) row->SetUser(challengers[i]);
    int left = 0;
    int total = 0;
    service->GetDailyTries(left, total);
    if (engine::Text* text = leftTriesText.get()) text->set_text(LeftTriesText(left, total));
    // A reveal that was not preceded by a close keeps the running routine; a second one would
    // overwrite the handle and leave the first unstoppable.
    if (timerRoutine) return;
    if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
        timerRoutine = driver->StartRoutine(TimerRoutine(engine::Ref<ArenaChallengePage>(this)));
}

void ArenaChallengePage::OnClosed(UIPanel*) {
    if (!timerRoutine) return;
    if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
        driver->StopRoutine(timerRoutine);
    // Clearing the handle is what lets the next reveal start a new countdown, since OnRevealed
    // returns early while it is set.
    timerRoutine = {};
}

// Static and given a Ref instead of using this: the page may be destroyed during a wait, so the
// reference is resolved anew on every pass and the routine ends once it is gone.
engine::Routine ArenaChallengePage::TimerRoutine(engine::Ref<ArenaChallengePage> self) {
    while (true) {
        ArenaChallengePage* page = self.get();
        if (!page) co_return;
        ArenaOnlineManager* service = page->Service();
        if (engine::Text* text = page->refreshInText.get(); service && text)
            text->set_text(RefreshText(service->GetDailyTriesRefreshTime()));
        // The text is written before this wait, so the first countdown value does not come a
        // second late.
        co_await engine::WaitForSecondsRealtime{1.0f};
    }
}

}  // namespace Tovarin
