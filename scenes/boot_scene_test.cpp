#include "scenes/boot_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/scene.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/main_scene.h"
#include "scenes/testing/boot_game.h"
#include "scenes/testing/main_game.h"
#include "shell/boot/connection_checker.h"
#include "shell/boot/gdpr_window.h"
#include "shell/boot/loading_scene.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

// Needs both: the boot's loader gone and the home page current, so a page alone does not count
// while the boot is still there.
bool MainSceneShown() {
    return !BootGame::Loading() && CurrentPage() == "HomePage";
}

// Steps until the home page of the main scene shows; false when it does not within `frames`.
bool StepToHomePage(BootGame& game, int frames) {
    // The check comes before each step, so a page already shown costs no frame; the check after
    // the loop still accepts one that appears in the very last frame.
    for (int frame = 0; frame < frames && !MainSceneShown(); ++frame) game.Step();
    return MainSceneShown();
}

std::vector<std::string> SdkCalls() {
    std::vector<std::string> calls;
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    if (sdk)
        for (const auto& call : sdk->calls())
            if (call.method == "Login" || call.method == "Permissions") calls.push_back(call.method);
    return calls;
}

TEST(BootScene, AReturningPlayerWithAnInstantClockActivatesTheMainSceneAtFrame99) {
    BootGame game(false);
    // Both answers must be stored before Start, because the builder reads the consent while it
    // creates the window.
    game.settings.SetInt(LoadingScene::kFirstPlayKey, 1);
    game.settings.SetInt(GDPRWindow::kAcceptedKey, 1);
    game.Start();
    // No panel asks a returning player anything.
    EXPECT_EQ(BootGame::ShownButton(kPrivacyAcceptButton), nullptr);
    EXPECT_EQ(BootGame::ShownButton(kConsentAcceptButton), nullptr);
    // What the boot shows at the end of each frame, until the frame that lets the main scene activate (the
    // scene replaces the boot in that frame's scene step once its background load is done).
    struct Shown {
        float number;
        std::string text;
        bool allowed;
        size_t lockers;
    };
    std::vector<Shown> frames;
    // Sampled inside the frame, after the updates: once the scene step has replaced the boot, the
    // loader and its last values can no longer be read.
    const int hook = game.player->AddHook(engine::FramePhase::AfterUpdate, [&frames] {
        if (LoadingScene* boot = BootGame::Loading())
            frames.push_back(
                {boot->curentNum, boot->text->text(), boot->activationAllowed(), boot->lockerCount()});
    });
    // Stops at the first frame that allows activation, so the last sample is that frame. empty()
    // is tested first because back() needs an element.
    for (int frame = 0; frame < 200 && (frames.empty() || !frames.back().allowed); ++frame) game.Step();
    // The hook writes into the local vector, and further samples would move the last entry away
    // from the frame under test.
    game.player->RemoveHook(hook);
    // The checks below also read the entry before the last, and with fewer than two samples that
    // index would wrap round.
    ASSERT_GE(frames.size(), 2u);
    ASSERT_TRUE(frames.back().allowed);
    EXPECT_EQ(frames.back().number, 99);
    EXPECT_EQ(frames.back().text, "100%");
    EXPECT_EQ(frames.back().lockers, 0u);
    // The step just before: the text still reads 98% and activation is refused, then the next
    // frame jumps to 99 with the text "100%".
    EXPECT_EQ(frames[frames.size() - 2].text, "加载：98%");
    EXPECT_FALSE(frames[frames.size() - 2].allowed);
    EXPECT_EQ(SdkCalls(), std::vector<std::string>{"Login"});
    // Allowed does not yet mean switched; the background load may need more frames before the home
    // page shows.
    ASSERT_TRUE(StepToHomePage(game, 300));
    // The checker and the level downloader stay with the main scene.
    EXPECT_NE(engine::FindObjectOfType<ConnectionChecker>(), nullptr);
}

TEST(BootScene, AFirstRunGoesThroughThePanelsAndStoresBothAnswers) {
    BootGame game;
    game.Step(10);
    ASSERT_NE(BootGame::Loading(), nullptr);
    EXPECT_TRUE(BootGame::Loading()->isFrist);
    // The permissions panel may not appear until the privacy panel has been accepted.
    EXPECT_EQ(BootGame::ShownButton(kPermissionsAcceptButton), nullptr);
    engine::Button* consent = BootGame::ShownButton(kConsentAcceptButton);
    engine::Button* privacy = BootGame::ShownButton(kPrivacyAcceptButton);
    ASSERT_NE(consent, nullptr);
    ASSERT_NE(privacy, nullptr);
    // Nobody answered: the boot waits for ever.
    game.Step(300);
    ASSERT_NE(BootGame::Loading(), nullptr);
    EXPECT_FALSE(BootGame::Loading()->activationAllowed());

    // The policy button hands the set address to the desktop's opener.
    std::vector<std::vector<std::string>> launched;
    // Records the command line in place of starting a program; returning true reports a successful
    // launch.
    engine::Application::SetLauncher([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    ASSERT_NE(BootGame::ShownButton(kPrivacyPolicyButton), nullptr);
    BootGame::ShownButton(kPrivacyPolicyButton)->Click();
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {engine::Application::kOpener, "https://privacy.tovarin.example/policy"}}));

    consent->Click();
    privacy->Click();
    // One frame passes between accepting the privacy panel and looking for the permissions button.
    game.Step();
    engine::Button* permissions = BootGame::ShownButton(kPermissionsAcceptButton);
    ASSERT_NE(permissions, nullptr);
    EXPECT_EQ(BootGame::ShownButton(kPrivacyAcceptButton), nullptr);
    permissions->Click();
    // No frame runs after the permissions click, so both answers and both SDK calls must be
    // complete when Click returns.
    EXPECT_EQ(game.settings.GetInt(LoadingScene::kFirstPlayKey, 0), 1);
    EXPECT_EQ(game.settings.GetInt(GDPRWindow::kAcceptedKey, 0), 1);
    // The order counts: permissions are requested before the login.
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"Permissions", "Login"}));
    ASSERT_TRUE(StepToHomePage(game, 400));
}

TEST(BootScene, AReturningPlayersBootDoesNotHang) {
    // Consent given once, the first-run panels too: the consent window's locker must go by itself.
    for (int run = 0; run < 2; ++run) {
        BootGame game(false);
        // Each pass has its own game, so the second one sets the answers itself and does not rely
        // on the first pass having stored them.
        if (run == 1) {
            game.settings.SetInt(LoadingScene::kFirstPlayKey, 1);
            game.settings.SetInt(GDPRWindow::kAcceptedKey, 1);
        }
        game.Start();
        if (run == 0) {
            game.Step(3);
            BootGame::ShownButton(kConsentAcceptButton)->Click();
            BootGame::ShownButton(kPrivacyAcceptButton)->Click();
            game.Step();
            BootGame::ShownButton(kPermissionsAcceptButton)->Click();
        }
        EXPECT_TRUE(StepToHomePage(game, 400)) << "run " << run;
    }
}

TEST(BootScene, WithoutTheTimeTheBootWaitsOnTheNoConnectionPanel) {
    BootGame game(false);
    game.settings.SetInt(LoadingScene::kFirstPlayKey, 1);
    game.settings.SetInt(GDPRWindow::kAcceptedKey, 1);
    game.Start(false);
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    // Emptied before the reconnect, so that this attempt brings no time and the boot stays blocked
    // through the 200 frames below.
    clock->cloudTimeFormats.clear();
    clock->Reconnect();
    game.Step(200);
    ASSERT_NE(BootGame::Loading(), nullptr);
    EXPECT_FALSE(BootGame::Loading()->activationAllowed());
    engine::Button* reconnect = BootGame::ShownButton(kReconnectButton);
    ASSERT_NE(reconnect, nullptr);
    EXPECT_TRUE(reconnect->gameObject().activeInHierarchy());

    // The reconnect brings the time: the panel goes and the main scene follows.
    reconnect->Click();
    CloudTimeManager::Shared()->now = engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);
    // The time and this flag are set before the event is raised, so its listeners already find
    // both in place.
    clock->IsLoaded = true;
    clock->onLoadTimeData.Invoke();
    // Checked without a step in between: the panel must close within the event itself, not in a
    // later frame.
    EXPECT_FALSE(reconnect->gameObject().activeInHierarchy());
    EXPECT_TRUE(StepToHomePage(game, 300));
}

}  // namespace
}  // namespace Tovarin::Scenes
