/*
 * Drives a Player frame by frame and compares the logged errors with the exact leak texts. The
 * Player's start-of-frame hook does the checking, so a container that outlives its limit is
 * reported by the Step that enters the next frame, not at the end of the old one. Releasing a
 * handle without Dispose reports at once.
 */
#include "engine/jobs/native_container.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/time/player.h"

namespace engine {
namespace {

constexpr float kFrame = 0.02f;

class NativeLeakCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!NativeLeakCheck::enabled()) GTEST_SKIP() << "the leak check runs in debug builds only";
        // Containers made in the test bodies are stamped with frame 1, which the expected texts
        // name.
        player.Step(kFrame);  // frame 1
    }
    Player player;
    CapturingLogSink sink;
};

TEST_F(NativeLeakCheckTest, TempArrayStillAliveAfterItsFrameIsReportedOnce) {
    NativeArray<int> kept(8, Allocator::Temp);
    EXPECT_TRUE(sink.Texts().empty());
    // Enters frame 2, past the single frame a Temp container has.
    player.Step(kFrame);
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              std::vector<std::string>{"Native container leak: NativeArray (Temp) from frame 1 was not "
                                       "disposed by the end of its frame"});
    player.Step(kFrame);
    // Dropping the last handle runs the destructor, which stays silent for an entry already
    // reported.
    kept = {};  // released now: already reported
    player.Step(kFrame);
    EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
}

TEST_F(NativeLeakCheckTest, TempJobArrayMayLiveFourFrames) {
    NativeArray<int> kept(8, Allocator::TempJob);
    player.StepFrames(3, kFrame);  // frames 2..4
    EXPECT_TRUE(sink.Texts().empty());
    // Enters frame 5, where the age 5 - 1 reaches four; at frame 4 it was three.
    player.Step(kFrame);
    EXPECT_EQ(
        sink.Texts(LogLevel::Error),
        std::vector<std::string>{
            "Native container leak: NativeArray (TempJob) from frame 1 was not disposed within 4 frames"});
    kept.Dispose();
}

TEST_F(NativeLeakCheckTest, ContainerReleasedWithoutDisposeIsReported) {
    // Taken as a baseline, so containers alive elsewhere in the process do not upset the counts.
    size_t before = NativeLeakCheck::liveCount();
    {
        NativeList<int> list(Allocator::Persistent);
        NativeList<int> disposed(Allocator::Persistent);
        EXPECT_EQ(NativeLeakCheck::liveCount(), before + 2);
        // Only the other list reaches the end of the block undisposed, so one report is expected.
        disposed.Dispose();
    }
    EXPECT_EQ(
        sink.Texts(LogLevel::Error),
        std::vector<std::string>{
            "Native container leak: NativeList (Persistent) from frame 1 was released without Dispose"});
    EXPECT_EQ(NativeLeakCheck::liveCount(), before);
}

TEST_F(NativeLeakCheckTest, DisposedTemporariesAreNotReported) {
    NativeArray<int> a(8, Allocator::Temp);
    NativeArray<int> b(8, Allocator::TempJob);
    a.Dispose();
    b.Dispose();
    // Six steps go past both the Temp and the TempJob limits.
    player.StepFrames(6, kFrame);
    EXPECT_TRUE(sink.Texts().empty());
}

}  // namespace
}  // namespace engine
