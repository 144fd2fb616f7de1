/*
 * Checks the panels that can hold the boot, plus the countdown text, around a LoadingScene that
 * stays in its first-run state. Each test adds its own component, steps the player in frames of
 * 1/60 s so that starts, routines and waits advance, and mostly reads lockerCount to see whether
 * the boot is still held. Clock events are raised by hand instead of coming from a fetch. The
 * countdown takes no part in the locking and is judged by its text alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "shell/boot/connection_checker.h"
#include "shell/boot/gdpr_window.h"
#include "shell/boot/loading_scene.h"
#include "shell/boot/register_boot_types.h"
#include "shell/boot/start_text.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BootPanelsTest : public ::testing::Test {
  protected:
    BootPanelsTest() : scope(settings) {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterShellUiTypes();
        RegisterBootTypes();
        LifetimeManagement::Lifetime::InitializeOnLoad();
        // A first-run boot stays on its panels: nothing here lets it count.
        boot = engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
    }

    // A clock with no time source: its fetch fails at once, so it reports only what a test makes it.
    CloudTimeManager* MakeClock() {
        auto* clock = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
        clock->cloudTimeFormats.clear();
        clock->Reconnect();
        player.StepFrames(2, kFrame);
        return clock;
    }

    engine::Player player;
    engine::SettingsStore settings;
    // Declared after settings because its constructor takes the store; members are destroyed in
    // reverse order, so the store outlives the scope.
    engine::SettingsStore::Scope scope;
    LoadingScene* boot = nullptr;
};

TEST_F(BootPanelsTest, AReturningPlayersConsentWindowLetsTheBootGo) {
    GDPRWindow::SetAccepted(true);
    int activations = 0;
    auto* gdpr = engine::GameObject::Create("GDPR")->AddComponent<GDPRWindow>();
    gdpr->activateAds = [&] { ++activations; };
    player.Step(kFrame);
    EXPECT_EQ(activations, 1);
    // Start and LaunchRoutine both lock, yet the same window counts once, so the single Unlock
    // after two more frames empties the list.
    EXPECT_EQ(boot->lockerCount(), 1u);
    player.StepFrames(3, kFrame);
    EXPECT_EQ(boot->lockerCount(), 0u);
    // Accepting again changes nothing.
    gdpr->Accept();
    player.StepFrames(60, kFrame);
    EXPECT_EQ(boot->lockerCount(), 0u);
}

TEST_F(BootPanelsTest, AcceptingStoresTheConsentAndReleasesAfterTwoRealWaits) {
    auto* gdpr = engine::GameObject::Create("GDPR")->AddComponent<GDPRWindow>();
    player.Step(kFrame);
    // 120 frames are 2 s, far more than the waits after Accept take, so time alone never releases
    // the locker.
    player.StepFrames(120, kFrame);
    EXPECT_EQ(boot->lockerCount(), 1u);
    EXPECT_FALSE(GDPRWindow::Accepted());

    // Game time stands still; the waits are in real time.
    engine::Time::setTimeScale(0);
    gdpr->Accept();
    EXPECT_EQ(settings.GetInt(GDPRWindow::kAcceptedKey, 0), 1);
    // The two waits of 0.2 s add up to 0.4 s: 20 frames fall short of that, and 6 more, 26 in all,
    // pass it.
    player.StepFrames(20, kFrame);  // 0.33 s
    EXPECT_EQ(boot->lockerCount(), 1u);
    player.StepFrames(6, kFrame);  // 0.43 s
    EXPECT_EQ(boot->lockerCount(), 0u);
}

TEST_F(BootPanelsTest, TheConnectionCheckerHoldsTheBootUntilTheFirstTime) {
    CloudTimeManager* clock = MakeClock();
    engine::GameObject* panel = engine::GameObject::Create("NoConnection");
    engine::GameObject* reconnect = engine::GameObject::Create("Reconnect", panel);
    engine::GameObject* info = engine::GameObject::Create("Info", panel);
    panel->SetActive(false);
    engine::GameObject* object = engine::GameObject::Create("ConnectionChecker");
    object->SetActive(false);
    auto* checker = object->AddComponent<ConnectionChecker>();
    checker->noConnectionPanel = panel;
    checker->reconnectButton = reconnect;
    checker->loadingInfo = info;
    object->SetActive(true);
    EXPECT_TRUE(checker->lockedLoading);
    EXPECT_EQ(boot->lockerCount(), 1u);

    clock->OnDisconnected.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(reconnect->activeSelf());
    EXPECT_FALSE(info->activeSelf());
    checker->Reconnect();
    EXPECT_FALSE(reconnect->activeSelf());
    EXPECT_TRUE(info->activeSelf());

    // The clock has no source that could succeed, so the test plays the fetch itself. The flag
    // matters beyond the event: the late checker below reads it in its Construct.
    clock->IsLoaded = true;
    clock->onLoadTimeData.Invoke();
    EXPECT_FALSE(checker->lockedLoading);
    EXPECT_EQ(boot->lockerCount(), 0u);
    EXPECT_FALSE(panel->activeSelf());

    // A checker made once the clock has its time takes no part in the boot.
    auto* late = engine::GameObject::Create("LateChecker")->AddComponent<ConnectionChecker>();
    // Its Construct adds a locker and, finding IsLoaded set, drops it again in the same call.
    EXPECT_FALSE(late->lockedLoading);
    EXPECT_EQ(boot->lockerCount(), 0u);
}

TEST_F(BootPanelsTest, TheCountdownGoesOncePerGameSecondFrom119AndOnBelowZero) {
    engine::GameObject* object = engine::GameObject::Create("Countdown");
    auto* text = object->AddComponent<engine::Text>();
    auto* countdown = object->AddComponent<StartText>();
    player.Step(kFrame);
    EXPECT_EQ(text->text(), "119");
    // With the first step this makes 60 frames, the very edge of the first second; two more go
    // clearly past it.
    player.StepFrames(59, kFrame);
    EXPECT_EQ(text->text(), "119");
    player.StepFrames(2, kFrame);
    EXPECT_EQ(text->text(), "118");
    countdown->second = 0;
    // 61 frames cross one second boundary, which takes 0 to -1 and shows that the count does not
    // stop at zero.
    player.StepFrames(61, kFrame);
    EXPECT_EQ(text->text(), "-1");
}

}  // namespace
}  // namespace Tovarin
