/*
 * Checks that a click becomes a single one-shot play on the manager's effect source, that
 * destroying the component removes its handler, and that a missing button is logged. The fixture
 * steps one frame and clears the output log, so only plays caused by the test itself are counted.
 */
#include "shell/audio/button_sound.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "shell/audio/audio_test_fixture.h"

namespace Tovarin {
namespace {

using engine::LogLevel;

class ButtonSoundTest : public Testing::AudioFixture {
  protected:
    ButtonSoundTest() {
        manager = MakeAudioManager();
        Step();
        engine::AudioOutput::Clear();
    }

    AudioManager* manager = nullptr;
    AudioClipPtr click = engine::AudioClip::Create("click", 0.1f);
};

TEST_F(ButtonSoundTest, AClickPlaysTheClipOnceOnTheEffectSourceUntilTheSoundIsDestroyed) {
    engine::GameObject* object = engine::GameObject::Create("Play");
    // Inactive until both components exist, because Awake looks for the button just once.
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    auto* sound = object->AddComponent<ButtonSound>();
    sound->audioClip = click;
    object->SetActive(true);
    EXPECT_EQ(sound->button.get(), button);

    button->Click();
    std::vector<engine::AudioEvent> shots = Plays(true);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "click");
    EXPECT_EQ(shots[0].sourceId, manager->sfxSource->GetInstanceID());

    engine::CapturingLogSink sink;
    engine::Destroy(sound);
    // A frame runs before the second click, so the component's OnDestroy has been called by then.
    Step();
    button->Click();
    // Still the play from the first click, as the log is not cleared in between.
    EXPECT_EQ(Plays(true).size(), 1u);
    EXPECT_EQ(button->onClick.Count(), 0u);
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(ButtonSoundTest, WithoutAButtonItLogsWhenCreatedAndWhenDestroyed) {
    engine::CapturingLogSink sink;
    engine::GameObject* object = engine::GameObject::Create("NoButton");
    // This object is active, so Awake runs inside AddComponent and the error is there before any
    // frame is stepped.
    object->AddComponent<ButtonSound>();
    EXPECT_EQ(sink.Texts(LogLevel::Error), std::vector<std::string>{"No button!"});
    engine::Destroy(object);
    Step();
    EXPECT_EQ(sink.Texts(LogLevel::Error), (std::vector<std::string>{"No button!", "No button!"}));
}

}  // namespace
}  // namespace Tovarin
