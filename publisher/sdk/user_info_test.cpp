/*
 * Runs the start scene in stepped game time against an SDK double that counts calls. The fixture
 * builds the panels, and Make wires them to a UserInfo after creating the bridge it calls. The
 * tests follow the first run, a later run and the loading bar by looking at active panels, the
 * stored flag and the bar's values.
 */
#include "publisher/sdk/user_info.h"

#include <gtest/gtest.h>

#include "engine/android/stand_in_sdk.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin::Pelmar {
namespace {

class UserInfoTest : public ::testing::Test {
  protected:
    engine::CapturingLogSink log;
    engine::SettingsStore settings;
    // Makes this store the one Current returns, so the first-run flag starts unset in each test.
    engine::SettingsStore::Scope settingsScope{settings};
    engine::Player player;
    // Members are built in order before a test body runs, so the SDK is in place when the bridge
    // asks for its proxy in Awake.
    std::shared_ptr<engine::android::StandInSdk> sdk = engine::android::StandInSdk::Install("stand-in");
    engine::GameObject* userPanel = Panel("UserPanel", false);
    engine::GameObject* notice = Panel("Notice", true);
    engine::GameObject* permissions = Panel("Permissions", false);
    engine::GameObject* privacy = Panel("Privacy", false);
    engine::GameObject* sliderObj = Panel("Slider", false);

    static engine::GameObject* Panel(const char* name, bool active) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(active);
        return object;
    }
    UserInfo* Make() {
        // The bridge registers itself in Awake and UserInfo finds it through Instance; without it
        // the Login and Permissions calls would be skipped.
        engine::GameObject::Create("XanqoSDKManager")->AddComponent<XanqoSDKManager>();
        auto* info = engine::GameObject::Create("UserInfo")->AddComponent<UserInfo>();
        info->UserPanel = userPanel;
        info->jiankangImage = notice;
        info->Permissions = permissions;
        info->privacyPanel = privacy;
        info->sliderObj = sliderObj;
        info->slider = sliderObj->AddComponent<engine::Slider>();
        info->sliderText = sliderObj->AddComponent<engine::Text>();
        return info;
    }
};

TEST_F(UserInfoTest, TheFirstRunAsksForPrivacyThenPermissionsThenLogsIn) {
    UserInfo* info = Make();
    // Three frames make 0.75 seconds, still inside Begin's one-second wait; two more reach 1.25
    // and end it.
    player.StepFrames(3, 0.25f);
    EXPECT_TRUE(notice->activeSelf());
    player.StepFrames(2, 0.25f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(userPanel->activeSelf());
    EXPECT_TRUE(privacy->activeSelf());
    EXPECT_FALSE(info->StartLoad);
    info->UserAccect();
    EXPECT_FALSE(privacy->activeSelf());
    player.StepFrames(2, 0.25f);
    EXPECT_TRUE(permissions->activeSelf());
    EXPECT_EQ(settings.GetInt(UserInfo::kFirstPlayKey), 1);
    info->PermissionsButton();
    // No frame is stepped after the button: ToMainScene does its work before its first wait.
    EXPECT_FALSE(permissions->activeSelf());
    EXPECT_TRUE(sliderObj->activeSelf());
    EXPECT_TRUE(info->StartLoad);
    EXPECT_EQ(sdk->CallCount("Permissions"), 1);
    EXPECT_EQ(sdk->CallCount("Login"), 1);
}

TEST_F(UserInfoTest, ALaterRunGoesStraightToLoading) {
    settings.SetInt(UserInfo::kFirstPlayKey, 1);
    UserInfo* info = Make();
    player.StepFrames(5, 0.25f);
    EXPECT_FALSE(privacy->activeSelf());
    EXPECT_TRUE(sliderObj->activeSelf());
    EXPECT_TRUE(info->StartLoad);
    EXPECT_EQ(sdk->CallCount("Login"), 1);
    EXPECT_EQ(sdk->CallCount("Permissions"), 0);
}

TEST_F(UserInfoTest, TheLoadingBarCountsToNinetyNineThenLetsTheSceneIn) {
    player.scenes().RegisterBuilder("Next", [](engine::Scene&) {});
    UserInfo* info = Make();
    info->LoadScene("Next");
    info->TimrUP();  // not loading yet
    EXPECT_EQ(info->curentNum, 0);
    // No frame runs in this test, so Begin does not get past its wait and the flag is set by hand.
    info->StartLoad = true;
    info->TimrUP();
    EXPECT_EQ(info->sliderText->text(), "加载：1%");
    EXPECT_FLOAT_EQ(info->slider->value(), 0.01f);
    // One call before and 97 here make 98, one short of the threshold.
    for (int i = 0; i < 97; ++i) info->TimrUP();
    EXPECT_FALSE(info->async->allowSceneActivation);
    info->TimrUP();
    EXPECT_EQ(info->sliderText->text(), "100%");
    EXPECT_EQ(info->slider->value(), 1);
    EXPECT_TRUE(info->async->allowSceneActivation);
    // The scene is already let in, so a further call leaves the count at 99.
    info->TimrUP();
    EXPECT_EQ(info->curentNum, 99);
}

}  // namespace
}  // namespace Tovarin::Pelmar
