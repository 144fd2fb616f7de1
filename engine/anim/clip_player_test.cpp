/*
 * Drives ClipPlayer through whole Player frames instead of calling its Step, so the roster and the
 * AfterUpdate hook are exercised too. The fixture gives a "knight" two looping clips, one that
 * ends and one that holds its end. Times and weights are compared exactly, which works because the
 * frame, clip and fade lengths being stepped are sums of powers of two.
 */
#include "engine/anim/clip_player.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine {
namespace {

// One sixteenth of a second: four frames make exactly 0.25 and eight exactly 0.5, so EXPECT_EQ on
// floats needs no tolerance.
constexpr float kFrame = 0.0625f;  // exact in binary

class ClipPlayerTest : public ::testing::Test {
  protected:
    ClipPlayerTest() {
        player.Step(kFrame);
        clips = GameObject::Create("knight")->AddComponent<ClipPlayer>();
        clips->AddClip("Idle", 1.0f, WrapMode::Loop);
        clips->AddClip("Run", 0.5f, WrapMode::Loop);
        clips->AddClip("Death", 0.25f, WrapMode::Once);
        clips->AddClip("Victory", 0.25f, WrapMode::ClampForever);
    }
    Player player;
    ClipPlayer* clips = nullptr;
};

TEST_F(ClipPlayerTest, PlayAutomaticallyStartsTheDefaultClip) {
    GameObject* go = GameObject::Create("archer");
    go->SetActive(false);
    auto* other = go->AddComponent<ClipPlayer>();
    other->AddClip("Idle", 1.0f, WrapMode::Loop);
    other->set_clip("Idle");
    // Activation comes last because OnEnable looks for the default clip once; the clip and its
    // name must be set by then.
    go->SetActive(true);
    EXPECT_TRUE(other->IsPlaying("Idle"));
    EXPECT_EQ(other->GetState("Idle")->weight(), 1.0f);
}

TEST_F(ClipPlayerTest, CrossFadeBlendsWeightsOverTheFade) {
    clips->Play("Idle");
    player.Step(kFrame);
    clips->CrossFade("Run", 0.25f);
    struct Expect {
        float idle, run;
    };
    // Each frame covers 0.0625 / 0.25 = a quarter of the fade, and the two weights add up to 1
    // throughout.
    for (Expect e : {Expect{0.75f, 0.25f}, Expect{0.5f, 0.5f}, Expect{0.25f, 0.75f}}) {
        player.Step(kFrame);
        EXPECT_EQ(clips->GetState("Idle")->weight(), e.idle);
        EXPECT_EQ(clips->GetState("Run")->weight(), e.run);
    }
    player.Step(kFrame);
    EXPECT_EQ(clips->GetState("Run")->weight(), 1.0f);
    EXPECT_FALSE(clips->IsPlaying("Idle"));  // faded out, stopped
    EXPECT_EQ(clips->GetState("Idle")->weight(), 0.0f);
    // Run started at 0 and has played four frames.
    EXPECT_EQ(clips->GetState("Run")->time(), 4 * kFrame);
    // Four frames are 0.25 s of a clip 0.5 s long.
    EXPECT_EQ(clips->GetState("Run")->normalizedTime(), 0.5f);
}

TEST_F(ClipPlayerTest, ClipsOfOtherLayersKeepPlaying) {
    // The other clips stay on layer 0, so playing Idle with the default mode does not reach
    // Victory.
    clips->GetState("Victory")->set_layer(1);
    clips->Play("Victory");
    clips->Play("Idle");
    EXPECT_TRUE(clips->IsPlaying("Victory"));
    // The fade lasts two frames. Neither a looping nor a clamped clip ends by itself, so it is the
    // fade across layers that stops both.
    clips->CrossFade("Run", 0.125f, PlayMode::StopAll);
    player.StepFrames(2, kFrame);
    EXPECT_FALSE(clips->IsPlaying("Victory"));
    EXPECT_FALSE(clips->IsPlaying("Idle"));
}

TEST_F(ClipPlayerTest, ClipEndsByItsWrapMode) {
    struct Case {
        const char* clip;
        bool playingAfter;
        float timeAfter;  // after 5 frames (0.3125 s) of a clip 0.25 s long, or 0.5 s for Run
    };
    for (Case c : {Case{"Death", false, 0.0f}, Case{"Victory", true, 0.25f}, Case{"Run", true, 0.3125f}}) {
        clips->Stop();
        clips->Play(c.clip);
        // Three frames reach 0.1875 s, short of the 0.25 s end; the fourth reaches it exactly,
        // which already counts as the end.
        player.StepFrames(3, kFrame);
        EXPECT_TRUE(clips->IsPlaying(c.clip)) << c.clip;
        player.StepFrames(2, kFrame);
        EXPECT_EQ(clips->IsPlaying(c.clip), c.playingAfter) << c.clip;
        EXPECT_EQ(clips->GetState(c.clip)->time(), c.timeAfter) << c.clip;
    }
    // Play on a clip that is playing keeps its time: three more frames reach 0.5 s and wrap to 0.
    clips->Play("Run");
    // Run stands at 0.3125 s, and 0.3125 + 3 * 0.0625 = 0.5, its full length.
    player.StepFrames(3, kFrame);
    EXPECT_EQ(clips->GetState("Run")->time(), 0.0f);
    EXPECT_TRUE(clips->IsPlaying("Run"));
}

TEST_F(ClipPlayerTest, UnknownClipIsReportedAndChangesNothing) {
    CapturingLogSink sink;
    clips->Play("Idle");
    EXPECT_FALSE(clips->Play("Jump"));
    clips->CrossFade("Jump", 0.2f);
    EXPECT_EQ(
        sink.Texts(LogLevel::Error),
        (std::vector<std::string>{"The clip \"Jump\" could not be played on knight: no such clip",
                                  "The clip \"Jump\" could not be cross-faded on knight: no such clip"}));
    EXPECT_TRUE(clips->IsPlaying("Idle"));
    EXPECT_EQ(clips->GetState("Idle")->weight(), 1.0f);
    // The length is checked before the clip list is touched, so no "Broken" clip is left behind.
    EXPECT_THROW(clips->AddClip("Broken", -1.0f), std::invalid_argument);
}

}  // namespace
}  // namespace engine
