/*
 * Pins the time helpers to a fixed clock and an eight-hour zone, so expected values can be written
 * as constants. The number and toast tests need no clock and stand outside the fixture, which
 * clears both overrides after each test.
 */
#include "publisher/sdk/qirvo_time_utils.h"

#include <gtest/gtest.h>

#include "engine/android/toast.h"
#include "engine/core/log.h"
#include "engine/text/date_time.h"
#include "engine/time/player.h"
#include "publisher/sdk/game_tools.h"

namespace Tovarin {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

class QirvoTimeUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DateTime::SetClock([] { return engine::DateTime::FromUnixTimeSeconds(kNow); });
        // A zone ahead of UTC, which the countdown must not count.
        engine::DateTime::SetLocalOffset([](engine::DateTime) { return engine::TimeSpan::FromHours(8); });
    }
    void TearDown() override {
        engine::DateTime::SetClock(nullptr);
        engine::DateTime::SetLocalOffset(nullptr);
    }
};

TEST_F(QirvoTimeUtilsTest, NowIsTheClocksUnixSeconds) {
    EXPECT_EQ(QirvoTimeUtils::Now(), kNow);
    // timeInMillis reads the local clock, so the eight hours show up in it, unlike in Now.
    EXPECT_EQ(Pelmar::GameTools::timeInMillis(), (kNow + 8 * 3600) * 1000);
}

TEST_F(QirvoTimeUtilsTest, CounterFomatShowsHoursFromOneDayOn) {
    // Either side of now gives the same text. Hours appear only from 86400 seconds on, so five
    // hours reads 00分00秒 while 26 hours reads 26小时00分00秒.
    const struct {
        std::int64_t offset;
        const char* text;
    } cases[] = {
        {75, "01分15秒"},       {-75, "01分15秒"}, {26 * 3600, "26小时00分00秒"},
        {5 * 3600, "00分00秒"}, {0, "00分00秒"},   {100 * 3600 + 61, "100小时01分01秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(QirvoTimeUtils::CounterFomat(kNow + c.offset), c.text) << c.offset;
    // A date cannot hold this many seconds, so the arithmetic throws and the error text comes
    // back.
    EXPECT_EQ(QirvoTimeUtils::CounterFomat(INT64_MAX / 2), "错误");
}

TEST_F(QirvoTimeUtilsTest, PassedThreeDayIsStrict) {
    // Exactly three days, 259200 seconds, does not count as passed; one second more does.
    EXPECT_FALSE(QirvoTimeUtils::PassedThreeDay(kNow - 3 * QirvoTimeUtils::DAY));
    EXPECT_TRUE(QirvoTimeUtils::PassedThreeDay(kNow - 3 * QirvoTimeUtils::DAY - 1));
}

TEST_F(QirvoTimeUtilsTest, GetDateTimeIsLocal) {
    // 3600 seconds is 01:00 UTC, which the eight-hour zone turns into 09:00.
    engine::DateTime local = QirvoTimeUtils::GetDateTime(3600);
    EXPECT_EQ(local.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 9);
}

TEST(QirvoTimeUtilsNumbersTest, NumberTexts) {
    EXPECT_EQ(QirvoTimeUtils::GetNumberWithZero(7), "07");
    EXPECT_EQ(QirvoTimeUtils::GetNumberWithZero(12), "12");
    EXPECT_EQ(QirvoTimeUtils::GetNumberWithZero(-5), "-05");
    EXPECT_EQ(QirvoTimeUtils::GetNumber(0), "0");
    // The last number in the prepared table and the first one past it must both read as plain
    // digits.
    EXPECT_EQ(QirvoTimeUtils::GetNumber(1499), "1499");
    EXPECT_EQ(QirvoTimeUtils::GetNumber(1500), "1500");
    EXPECT_EQ(QirvoTimeUtils::GetNumber(-3), "-3");
    EXPECT_EQ(QirvoTimeUtils::GetNumber(std::int64_t{5'000'000'000}), "5000000000");
}

TEST(GameToolsTest, AndroidToastShowsTheText) {
    engine::CapturingLogSink log;
    engine::Player player;
    Pelmar::GameTools::AndroidToast("暂无广告！");
    EXPECT_EQ(engine::android::Toast::Shown(), std::vector<std::string>{"暂无广告！"});
}

}  // namespace
}  // namespace Tovarin
