/*
 * Checks that two components holding a clip group each sound it once, on their first frame. Both
 * go through one table: add the component, confirm silence, step a frame, expect one play, then
 * step on and expect no second.
 */
#include "shell/audio/audio_group_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/audio/audio_on_awake.h"
#include "shell/audio/audio_test_fixture.h"

namespace Tovarin {
namespace {

class AudioGroupPlayerTest : public Testing::AudioFixture {};

TEST_F(AudioGroupPlayerTest, BothPlayersSoundTheirGroupOnceOnTheirFirstFrame) {
    MakeAudioManager();
    Step();
    AudioClipsGroupPtr group = Testing::MakeGroup({engine::AudioClip::Create("whoosh", 0.2f)});
    struct Case {
        const char* type;
        std::function<void(engine::GameObject&)> add;
    };
    const std::vector<Case> cases = {
        {"AudioGroupPlayer",
         [&](engine::GameObject& o) { o.AddComponent<AudioGroupPlayer>()->audioClipsGroup = group; }},
        {"AudioOnAwake",
         [&](engine::GameObject& o) { o.AddComponent<AudioOnAwake>()->audioClipsGroup = group; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Drops the previous case's events, so the counts below belong to this component.
        engine::AudioOutput::Clear();
        engine::GameObject* object = engine::GameObject::Create(c.type);
        c.add(*object);
        EXPECT_TRUE(Plays().empty());
        Step();
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_EQ(Plays()[0].clip, "whoosh");
        // Ten more frames outlast the 0.2 s clip, so a repeat would show.
        Step(10);
        EXPECT_EQ(Plays().size(), 1u);
    }
}

}  // namespace
}  // namespace Tovarin
