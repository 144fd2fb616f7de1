/*
 * Follows the rig through its glides and checks where it stands after a number of frames and when
 * the per-frame calls stop. The counts rest on frames of 1/16 s and a speed of 1, so an unscaled
 * glide takes 16 frames and its progress is exact in binary. BuildSettled lets the glide begun by
 * construction run out, so that a test starts at rest on anchor 0.
 */
#include "battle/camera/target_lerp_ability.h"

#include <gtest/gtest.h>

#include "battle/camera/camera_test_fixture.h"
#include "engine/core/log.h"
#include "frameworks/time/time_manager.h"

namespace Tovarin::Testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Anchors 0 menu, 1 setup, 2 inventory, 3 battle.
const std::vector<Vector3> kAnchors = {{0, 30, -40}, {0, 20, -10}, {-8, 20, -10}, {0, 24.23f, 0}};
const std::vector<Quaternion> kTurns = {Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 30, 0),
                                        Quaternion::Euler(0, 60, 0), Quaternion::Euler(0, 90, 0)};

class TargetLerpAbilityTest : public CameraFixture {
  protected:
    // Built and settled on the menu anchor, where construction sends it.
    void BuildSettled() {
        Build(kAnchors, kTurns);
        // Build already ran the first frame of the glide, so 15 would be enough; the last one is
        // idle.
        Frames(16);
        ASSERT_FALSE(lerp->IsGliding());
    }
};

TEST_F(TargetLerpAbilityTest, ConstructionGlidesToTheMenuAnchor) {
    Build(kAnchors, kTurns);  // the first frame counts
    EXPECT_EQ(lerp->currentTarget, 0);
    EXPECT_EQ(lerp->progress, 1.0f / 16);
    // Fifteen frames in all, so progress is 15/16 and the glide is still on.
    Frames(14);
    EXPECT_TRUE(lerp->IsGliding());
    Frames(1);  // 16 frames of 1/16 s at one unit of progress per second
    EXPECT_FALSE(lerp->IsGliding());
    ExpectNear(RigPosition(), kAnchors[0]);
}

TEST_F(TargetLerpAbilityTest, EachFrameCoversTheProgressFractionOfWhatIsLeft) {
    BuildSettled();
    lerp->ChangeTarget(3);
    EXPECT_EQ(lerp->progress, 0.0f);

    Frames(1);  // progress 1/16
    // In z the rig goes from -40 towards 0: the first frame covers 2.5 and leaves it at -37.5, the
    // second takes 2/16 of that and leaves it at -32.8125.
    Vector3 first = kAnchors[0] + (kAnchors[3] - kAnchors[0]) * (1.0f / 16);
    ExpectNear(RigPosition(), first);
    Frames(1);  // progress 2/16, from where the rig stood
    ExpectNear(RigPosition(), first + (kAnchors[3] - first) * (2.0f / 16));

    // With the two frames above this makes 16, the frame in which progress reaches 1.
    Frames(14);
    EXPECT_FALSE(lerp->IsGliding());
    ExpectNear(RigPosition(), kAnchors[3]);
    EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), kTurns[3]), 0.01f);

    // Idle: the anchor moving afterwards does not pull the rig.
    anchors[3]->set_position(Vector3(5, 5, 5));
    Frames(4);
    ExpectNear(RigPosition(), kAnchors[3]);
}

TEST_F(TargetLerpAbilityTest, AnIndexOutsideTheAnchorsGoesToTheNearestEnd) {
    struct Case {
        int asked;
        int reached;
    };
    // 4 is the first index past the end, 9 is well beyond it, and -1 lies before the start.
    const Case cases[] = {{4, 3}, {9, 3}, {-1, 0}};
    BuildSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        lerp->ChangeTarget(1);  // away from both ends first
        Frames(16);
        lerp->ChangeTarget(c.asked);
        Frames(16);
        // The ability stores the corrected index, not the one asked for.
        EXPECT_EQ(lerp->currentTarget, c.reached);
        EXPECT_FALSE(lerp->IsGliding());
        ExpectNear(RigPosition(), kAnchors[static_cast<size_t>(c.reached)]);
    }
}

TEST_F(TargetLerpAbilityTest, GlidesCountScaledGameTime) {
    struct Case {
        const char* name;
        float factor;
        int framesToArrive;  // 0: never
    };
    // Twice the speed adds 1/8 per frame and arrives in 8 frames; a factor of 0 adds nothing, so
    // the glide never ends by itself.
    const Case cases[] = {{"normal speed", 1.0f, 16}, {"speed-up", 2.0f, 8}, {"pause", 0.0f, 0}};
    BuildSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lerp->ChangeTarget(1);
        // The rig reaches anchor 1 before the factor is added, so every case starts from the same
        // place at normal speed.
        Frames(16);
        TimeFactor factor(c.factor);
        TimeManagement::TimeManager::AddTimeScaleModifier(&factor);
        lerp->ChangeTarget(3);
        if (c.framesToArrive > 0) {
            Frames(c.framesToArrive - 1);
            EXPECT_TRUE(lerp->IsGliding());
            Frames(1);
            EXPECT_FALSE(lerp->IsGliding());
            ExpectNear(RigPosition(), kAnchors[3]);
        } else {
            Frames(100);
            EXPECT_TRUE(lerp->IsGliding());
            EXPECT_EQ(lerp->progress, 0.0f);
            // With progress at 0 each frame interpolates by nothing, so the rig stays on the
            // anchor it came from.
            ExpectNear(RigPosition(), kAnchors[1]);
        }
        // The manager was given the address of a local variable, so it has to be taken out before
        // the loop body ends.
        TimeManagement::TimeManager::RemoveTimeScaleModifier(&factor);
        if (c.framesToArrive == 0) {  // unpaused, the glide goes on
            Frames(16);
            ExpectNear(RigPosition(), kAnchors[3]);
        }
    }
}

TEST_F(TargetLerpAbilityTest, WithoutAnchorsTheGlideEndsQuietly) {
    engine::CapturingLogSink sink;
    Build();
    Vector3 start = RigPosition();
    lerp->ChangeTarget(1);
    Frames(3);
    // The first update finds no anchors and switches itself off, leaving the rig alone and the log
    // empty.
    EXPECT_FALSE(lerp->IsGliding());
    ExpectNear(RigPosition(), start);
    EXPECT_TRUE(sink.entries().empty());

    // An anchor added later is reached by the next change of target.
    engine::GameObject* anchor = engine::GameObject::Create("Late");
    anchor->transform().set_position(Vector3(3, 20, 3));
    lerp->AddTarget(&anchor->transform());
    // Index 1 with a single anchor is brought down to 0, which the check below confirms.
    lerp->ChangeTarget(1);
    Frames(16);
    EXPECT_EQ(lerp->currentTarget, 0);
    ExpectNear(RigPosition(), Vector3(3, 20, 3));
}

TEST_F(TargetLerpAbilityTest, RemoveTargetTakesOutOnlyAnAnchor) {
    BuildSettled();
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    lerp->RemoveTarget(&stranger->transform());
    // A transform that is not in the list leaves all four anchors in place.
    EXPECT_EQ(lerp->targets.size(), 4u);
    lerp->RemoveTarget(anchors[3]);
    ASSERT_EQ(lerp->targets.size(), 3u);
    lerp->ChangeTarget(3);  // the battle anchor is gone: the last one left is the inventory's
    Frames(16);
    ExpectNear(RigPosition(), kAnchors[2]);
}

}  // namespace
}  // namespace Tovarin::Testing
