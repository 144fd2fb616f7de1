/*
 * Drives tweens through a Player in fixed frames and checks the values, callbacks and handle
 * states they leave. The fixture holds the Player and a default target; a test creates tweens on
 * local floats, steps some frames and reads the floats back. Expected numbers follow from the
 * frame count: a linear tween from 0 to 8 over 0.5 s gains 2 per 0.125 s frame. The last test
 * manages its Players itself, because their lifetime is its subject.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    // 1/8 s frames keep every sum exact.
    static constexpr float dt = 0.125f;
    void Step(int frames = 1) { player.StepFrames(frames, dt); }
    // The getter and setter hold a reference to value, so that float must outlive the last step of
    // the tween. A null target falls back to owner. Linear easing replaces the default OutQuad, so
    // progress is simply elapsed time over duration.
    Tween Linear(float& value, float to, float duration, const Object* target = nullptr) {
        return Tweens::To<float>(
                   target ? target : owner, [&value] { return value; }, [&value](float v) { value = v; }, to,
                   duration)
            .SetEase(Ease::Linear);
    }

    // Declared before owner: members are initialised in this order, so the Player exists when the
    // GameObject is created.
    Player player;
    GameObject* owner = GameObject::Create("Panel");
};

TEST_F(TweenTest, StepsFromTheNextFrameAndEndsExactlyOnTheEndValue) {
    float x = 0.1f;
    Tween t = Tweens::To<float>(
        owner, [&] { return x; }, [&](float v) { x = v; }, 0.7f, 0.5f);
    EXPECT_EQ(x, 0.1f);
    std::vector<float> seen;
    t.OnUpdate([&] { seen.push_back(x); });
    // Three frames reach 0.375 s of the 0.5 s, so the tween is still active; the fourth reaches
    // the duration and finishes it.
    Step(3);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_EQ(x, 0.7f) << "exactly, not a lerp that lands a rounding off";
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_LT(seen[0], seen[1]);
    Step(2);
    EXPECT_EQ(seen.size(), 4u) << "finished tweens are not stepped again";
}

// Creates a tween in Update and reports what LateUpdate sees.
class Creator : public Behaviour {
  public:
    float value = 0;
    std::vector<float> late;

  protected:
    void Update() override {
        if (Time::frameCount() == 1)
            Tweens::To<float>(
                this, [this] { return value; }, [this](float v) { value = v; }, 8.0f, 0.5f)
                .SetEase(Ease::Linear);
    }
    void LateUpdate() override { late.push_back(value); }
};

TEST_F(TweenTest, ATweenMadeInUpdateFirstMovesOnTheNextFrame) {
    auto* c = GameObject::Create("c")->AddComponent<Creator>();
    Step(3);
    // Tweens are stepped before LateUpdate, yet frame 1 still logs 0 because a tween is not
    // stepped in the frame that made it. Frames 2 and 3 add 8 * 0.125 / 0.5 = 2 each.
    EXPECT_EQ(c->late, (std::vector<float>{0.0f, 2.0f, 4.0f}));
}

TEST_F(TweenTest, RealTimeTweensPlayWhileTimeIsStopped) {
    float scaled = 0, real = 0;
    Linear(scaled, 8, 0.5f);
    Linear(real, 8, 0.5f).SetUpdate(true);
    Time::setTimeScale(0);
    Step(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(real, 4.0f);
    Time::setTimeScale(0.5f);
    // At scale 0.5 this frame is 0.0625 s of scaled time and adds 8 * 0.0625 / 0.5 = 1, while real
    // time advances the full 0.125 s and adds 2.
    Step();
    EXPECT_EQ(scaled, 1.0f) << "scaled time moved half a frame";
    EXPECT_EQ(real, 6.0f);
}

TEST_F(TweenTest, KillStopsInPlaceWhileCompleteJumpsToTheEndWithItsCallback) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> end;
        float value;
        int completions;
    };
    for (const Case& c : {Case{"Kill", [](Tween& t) { t.Kill(); }, 2.0f, 0},
                          Case{"Kill(true)", [](Tween& t) { t.Kill(true); }, 8.0f, 1},
                          Case{"Complete", [](Tween& t) { t.Complete(); }, 8.0f, 1}}) {
        SCOPED_TRACE(c.name);
        float x = 0;
        int completions = 0;
        Tween t = Linear(x, 8, 0.5f).OnComplete([&] { ++completions; });
        // One frame puts x at 2, the value Kill() must leave and the two completing cases must
        // replace with 8.
        Step();
        c.end(t);
        EXPECT_EQ(x, c.value);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(t.IsActive());
        Step(4);
        t.Complete();
        EXPECT_EQ(x, c.value) << "nothing moves a finished tween";
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensQuietly) {
    auto* target = GameObject::Create("Coin");
    float x = 0;
    int calls = 0;
    // Both callbacks share one counter, so a count that stays at 1 rules out a late OnUpdate and a
    // late OnComplete alike.
    Tween t = Linear(x, 8, 0.5f, target).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    Step();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(Tweens::IsTweening(target));
    // Read while the object is alive, so the query after its destruction needs no pointer to it.
    InstanceId id = target->GetInstanceID();
    CapturingLogSink sink;
    Destroy(target);
    Step(5);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(id));
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    float x = 0;
    Linear(x, 8, 0.5f).SetDelay(0.25f);
    Step();
    x = 4;  // moved by someone else during the delay
    // This second frame uses up the 0.25 s delay exactly, so progress is 0 and 4 becomes the
    // start. The next frame is a quarter of the way: 4 + (8 - 4) * 0.25 = 5.
    Step();
    EXPECT_EQ(x, 4.0f) << "starts at the end of the delay, from the value then";
    Step();
    EXPECT_EQ(x, 5.0f);
    Step(3);
    EXPECT_EQ(x, 8.0f);
}

TEST_F(TweenTest, KillAllAndIsTweeningGoByTarget) {
    auto* other = GameObject::Create("Other");
    float a = 0, b = 0, c = 0;
    Linear(a, 8, 0.5f);
    Linear(b, 8, 0.5f);
    Tween kept = Linear(c, 8, 0.5f, other);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    EXPECT_EQ(Tweens::KillAll(owner), 2);
    EXPECT_FALSE(Tweens::IsTweening(owner));
    EXPECT_TRUE(Tweens::IsTweening(other));
    Step();
    EXPECT_EQ(a + b, 0.0f);
    EXPECT_EQ(c, 2.0f);
    EXPECT_EQ(Tweens::CompleteAll(other), 1);
    EXPECT_EQ(c, 8.0f);
    EXPECT_TRUE(kept.IsComplete());
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndOnTheMatchingValue) {
    float restart = 0, yoyo = 0;
    Linear(restart, 8, 0.25f).SetLoops(2);
    Linear(yoyo, 8, 0.25f).SetLoops(2, LoopType::Yoyo);
    std::vector<float> r, y;
    for (int i = 0; i < 4; ++i) {
        Step();
        r.push_back(restart);
        y.push_back(yoyo);
    }
    // Each loop takes two frames. At 0.25 s the second loop begins, so Restart shows 0 there and
    // reaches 8 only when the last loop ends. Yoyo shows 8 as its turning point and runs back to
    // 0.
    EXPECT_EQ(r, (std::vector<float>{4, 0, 4, 8}));
    EXPECT_EQ(y, (std::vector<float>{4, 8, 4, 0}));
}

TEST_F(TweenTest, ASequenceRunsItsPartsOnOneTimelineAndCompletesWhole) {
    auto* rect = GameObject::Create("Rect");
    float slide = 0, fade = 0;
    std::vector<std::string> events;
    Sequence s = Tweens::CreateSequence()
                     .Append(Linear(slide, 8, 0.5f, rect))
                     .Join(Linear(fade, 1, 0.25f).OnComplete([&] { events.push_back("faded"); }))
                     .AppendCallback([&] { events.push_back("callback"); })
                     .SetUpdate(true)
                     .OnComplete([&] { events.push_back("done"); });
    // Both tweens start at 0, and the callback lands at 0.5 s, after the longer one. A callback
    // adds no length, so the timeline stays at 0.5.
    EXPECT_EQ(s.duration(), 0.5f);
    Time::setTimeScale(0);
    Step(2);
    EXPECT_EQ(slide, 4.0f);
    EXPECT_EQ(fade, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"faded"}));
    EXPECT_TRUE(Tweens::IsTweening(rect)) << "a running child counts for its target";

    // The sequence has no target of its own and is found through its child on rect. Completing it
    // runs the pending callback before the sequence's own OnComplete, and "faded" is not repeated.
    EXPECT_EQ(Tweens::CompleteAll(rect), 1);
    EXPECT_EQ(slide, 8.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"faded", "callback", "done"}));
    EXPECT_FALSE(Tweens::IsTweening(rect));
}

TEST_F(TweenTest, OnlyFreshTweensGoIntoASequence) {
    float x = 0;
    Tween running = Linear(x, 8, 0.5f);
    Step();
    EXPECT_THROW(Tweens::CreateSequence().Append(running), std::logic_error);
    Sequence s = Tweens::CreateSequence();
    Tween child = Linear(x, 1, 0.5f);
    s.Append(child);
    EXPECT_THROW(Tweens::CreateSequence().Append(child), std::logic_error);
    CapturingLogSink sink;
    child.Kill();
    EXPECT_TRUE(child.IsActive()) << "controlled through its sequence";
    s.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndKillsOnlyItsTween) {
    float ok = 0;
    Tween bad = Tweens::To<float>(
        owner, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 0.5f);
    // Created after the throwing tween and so stepped after it in the same frame; reaching 2 shows
    // that the exception did not end the pass.
    Linear(ok, 8, 0.5f);
    CapturingLogSink sink;
    Step();
    EXPECT_TRUE(sink.Contains(LogLevel::Exception, "setter broke"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(ok, 2.0f);
}

TEST_F(TweenTest, CurveEaseShapesProgressButTheEndStaysExact) {
    float x = 0;
    // Holds at 0 for the first half, then jumps to the end.
    AnimationCurve curve({Keyframe(0, 0, 0, Mathf::Infinity), Keyframe(0.5f, 1), Keyframe(1, 1)});
    Linear(x, 3, 0.5f).SetEase(curve);
    // One frame is a quarter of the duration, inside the half the curve holds at 0.
    Step();
    EXPECT_EQ(x, 0.0f);
    Step(3);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenTest, TransformHelpersTargetTheTransform) {
    Transform& t = owner->transform();
    TweenScale(t, 1.5f, 0.5f).SetEase(Ease::OutBack);
    TweenLocalPosition(t, Vector3(0, 10, 0), 0.25f);
    Quaternion q = Quaternion::Euler(0, 90, 0);
    TweenRotation(t, q, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&t));
    EXPECT_FALSE(Tweens::IsTweening(owner)) << "the transform is the target, not its object";
    // Four frames cover the longest tweens. OutBack overshoots on the way, but the last write is
    // the end value itself, so exact comparison holds.
    Step(4);
    EXPECT_EQ(t.localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(t.localPosition(), Vector3(0, 10, 0));
    EXPECT_EQ(t.rotation().x, q.x);
    EXPECT_EQ(t.rotation().y, q.y);
    EXPECT_FALSE(Tweens::IsTweening(&t));
}

TEST(TweenPlayerTest, TweensEndWithTheirPlayerAndANewPlayerStepsItsOwn) {
    std::optional<Player> player;  // the same storage twice: the second Player has the first one's address
    float x = 0;
    player.emplace();
    Tweens::To<float>(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 8.0f, 0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    player.reset();
    player.emplace();
    // State found by the Player's address alone would still show the old tween here.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Tweens::To<float>(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 8.0f, 0.5f)
        .SetEase(Ease::Linear);
    player->Step(0.125f);
    EXPECT_EQ(x, 2.0f);
}

}  // namespace
}  // namespace engine
