/*
 * Follows the settings panel from the stored file to its icons and from a click to the mixer and
 * the file, then tests Option by itself. MakePanel builds a panel with both options wired. The
 * panel tests create the managers they need beforehand, because the panel reads the save manager
 * in its first frame. Results come back through the option icons and the fixture's MixerDb and
 * ReadSettings.
 */
#include "shell/audio/settings_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/audio/audio_test_fixture.h"

namespace Tovarin {
namespace {

class SettingsManagerTest : public Testing::AudioFixture {
  protected:
    // The panel with one button and icon per option, built inactive and then switched on, as scenes do.
    SettingsManager* MakePanel() {
        engine::GameObject* root = engine::GameObject::Create("SettingsPanel");
        // Awake subscribes only to buttons that are already assigned, so the panel stays inactive
        // until both options are wired.
        root->SetActive(false);
        auto* panel = root->AddComponent<SettingsManager>();
        // The name is a prefix: "SFX" gives the object "SFXToggle" and the icons "SFXOn" and
        // "SFXOff".
        for (auto [option, name] :
             {std::pair{&panel->SFXOption, "SFX"}, std::pair{&panel->MusicOption, "Music"}}) {
            engine::GameObject* toggle = engine::GameObject::Create(std::string(name) + "Toggle", root);
            option->button = toggle->AddComponent<engine::Button>();
            option->image = toggle->AddComponent<engine::Image>();
            option->enableIcon = std::string(name) + "On";
            option->disableIcon = std::string(name) + "Off";
        }
        root->SetActive(true);
        return panel;
    }
};

TEST_F(SettingsManagerTest, TheFirstFrameShowsTheStoredSettings) {
    // The two flags differ, so mixing up the options would show.
    WriteSettings(R"({"music":false,"sfx":true})");
    MakeSaveManager();
    SettingsManager* panel = MakePanel();
    EXPECT_EQ(SettingsManager::Instance(), panel);
    // Start runs in this frame and copies the stored flags into the options.
    Step();
    EXPECT_TRUE(panel->SFXOption.Enable());
    EXPECT_EQ(panel->SFXOption.image->sprite, "SFXOn");
    EXPECT_FALSE(panel->MusicOption.Enable());
    EXPECT_EQ(panel->MusicOption.image->sprite, "MusicOff");
}

TEST_F(SettingsManagerTest, AToggleSetsTheMixerAndWritesTheSettingsFileAtOnce) {
    MakeSaveManager();
    MakeAudioManager();
    SettingsManager* panel = MakePanel();
    Step();
    ASSERT_EQ(ReadSettings(), "<none>");  // nothing written until the player changes something

    struct Case {
        const char* what;
        SettingsManager::Option* option;
        std::string file;
        float musicDb, sfxDb;
        std::string icon;
    };
    // The cases build on each other and their order matters. Both settings start on, each click
    // flips one flag, and the other stays as the case before left it. A setting that is on expects
    // 0 dB, one that is off expects -100 dB.
    const std::vector<Case> cases = {
        {"effects off", &panel->SFXOption, R"({"music":true,"sfx":false})", 0, -100, "SFXOff"},
        {"music off", &panel->MusicOption, R"({"music":false,"sfx":false})", -100, -100, "MusicOff"},
        {"effects on", &panel->SFXOption, R"({"music":false,"sfx":true})", -100, 0, "SFXOn"},
        {"music on", &panel->MusicOption, R"({"music":true,"sfx":true})", 0, 0, "MusicOn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> raised;
        // Connected for one click only, so raised holds just this case's events and the lambda
        // does not outlive the vector it captures.
        engine::Connection heard = c.option->OnToggle.Add([&](bool value) { raised.push_back(value); });
        c.option->button->Click();
        heard.Disconnect();
        // No frame has passed: the mixer and the file changed inside the click.
        EXPECT_EQ(MixerDb(AudioManager::kMusicVolumeParameter), c.musicDb);
        EXPECT_EQ(MixerDb(AudioManager::kSFXVolumeParameter), c.sfxDb);
        EXPECT_EQ(ReadSettings(), c.file);
        EXPECT_EQ(c.option->image->sprite, c.icon);
        // Exactly one event is expected, carrying the option's new state.
        EXPECT_EQ(raised, std::vector<bool>{c.option->Enable()});
    }
}

TEST_F(SettingsManagerTest, AnOptionShowsItsStateAndTogglesToTheOtherOne) {
    // A local Option with no panel and no button, so Toggle is called directly.
    SettingsManager::Option option;
    option.enableIcon = "on";
    option.disableIcon = "off";
    option.SetEnable(true);  // no image: only the flag
    EXPECT_TRUE(option.Enable());
    engine::GameObject* object = engine::GameObject::Create("Icon");
    option.image = object->AddComponent<engine::Image>();
    std::vector<bool> raised;
    option.OnToggle.Add([&](bool value) { raised.push_back(value); });
    // The option starts on, so the first toggle raises false and the second raises true.
    option.Toggle();
    option.Toggle();
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_EQ(option.image->sprite, "on");
    option.SetEnable(false);
    EXPECT_EQ(option.image->sprite, "off");
    EXPECT_EQ(raised.size(), 2u);  // setting the state raises nothing
}

}  // namespace
}  // namespace Tovarin
