/*
 * Covers the mode names, the settings resource, the source list each mode produces and the clock
 * that uses it. The fixture's tests run inside a test game, since the configured list and the
 * loopback service belong to the current player. The clock test waits for a real answer from the
 * loopback service, so it depends on elapsed time as well as on player steps.
 */
#include "shell/clock/time_sources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/loopback_time_service.h"
#include "engine/time/player.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(TimeSourceMode, ReadsTheSettingsNames) {
    const std::pair<const char*, TimeSourceMode> cases[] = {{"loopback", TimeSourceMode::Loopback},
                                                            {"public", TimeSourceMode::Public},
                                                            {"both", TimeSourceMode::Both}};
    for (const auto& [text, mode] : cases) {
        // Starting from Both exposes a parser that reports success for the first two names without
        // writing the mode.
        TimeSourceMode parsed = TimeSourceMode::Both;
        EXPECT_TRUE(TryParseTimeSourceMode(text, parsed)) << text;
        EXPECT_EQ(parsed, mode);
        EXPECT_STREQ(ToString(mode), text);
    }
    TimeSourceMode untouched = TimeSourceMode::Public;
    // The capital letter is enough to be refused, as names are matched exactly.
    EXPECT_FALSE(TryParseTimeSourceMode("Loopback", untouched));
    EXPECT_FALSE(TryParseTimeSourceMode("", untouched));
    EXPECT_EQ(untouched, TimeSourceMode::Public);
}

class TimeSourcesTest : public ::testing::Test {
  protected:
    engine::CapturingLogSink sink;
    engine::Player player;
};

TEST_F(TimeSourcesTest, TheShippedSettingsLoadCleanlyAndDefaultToLoopback) {
    TimeSourceSettings settings = TimeSourceSettings::Load();
    // Load logs an error for every field it rejects, so an empty error list means that nothing in
    // the resource was replaced by a default on account of a problem.
    EXPECT_TRUE(sink.Texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(settings.mode, TimeSourceMode::Loopback);
    EXPECT_EQ(DefaultTimeSourceMode(), TimeSourceMode::Loopback);
    EXPECT_EQ(settings.loopbackPath, "/api/timezone/EST");
    ASSERT_FALSE(settings.publicSources.empty());
    for (const auto& source : settings.publicSources) {
        EXPECT_TRUE(EndsWith(source.url, "/api/timezone/EST")) << source.url;
        // A search from the end that may only start at position 0 is a prefix test.
        EXPECT_EQ(source.url.rfind("https://", 0), 0u) << source.url;
    }
}

TEST_F(TimeSourcesTest, EachModeNamesItsSources) {
    // Taken from the settings, so the counts below follow the resource when public sources are
    // added or removed.
    const auto publicSources = TimeSourceSettings::Load().publicSources;

    auto loopback = ConfigureTimeSources(TimeSourceMode::Loopback);
    ASSERT_NE(LoopbackTimeSource(), nullptr);
    ASSERT_EQ(loopback.size(), 1u);
    EXPECT_EQ(loopback[0].url, LoopbackTimeSource()->url("/api/timezone/EST"));
    EXPECT_EQ(loopback[0].url.rfind("http://127.0.0.1:", 0), 0u);

    auto both = ConfigureTimeSources(TimeSourceMode::Both);
    ASSERT_EQ(both.size(), publicSources.size() + 1);
    EXPECT_EQ(both.front().url, publicSources.front().url);
    EXPECT_EQ(both.back().url, loopback[0].url);  // the running service is kept

    auto publicOnly = ConfigureTimeSources(TimeSourceMode::Public);
    EXPECT_EQ(LoopbackTimeSource(), nullptr);
    ASSERT_EQ(publicOnly.size(), publicSources.size());
    EXPECT_EQ(publicOnly.front().url, publicSources.front().url);
    // Read from the stored list: Public was configured last, so the default mode is not applied.
    EXPECT_EQ(ConfiguredTimeSources().size(), publicSources.size());
}

TEST_F(TimeSourcesTest, InstancePlacesTheTemplatesClockWhichReachesTheLoopbackService) {
    // No clock exists yet, so this call has none to update; the size check below shows that the
    // clock picks up the list when it is placed.
    ConfigureTimeSources(TimeSourceMode::Loopback);
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(CloudTimeManager::Instance(), clock);
    EXPECT_EQ(clock->gameObject().name(), "CloudTimeManager(Clone)");
    EXPECT_EQ(&clock->gameObject().scene(), &player.scenes().persistentScene());
    EXPECT_EQ(clock->requestTimeout, 10.0f);
    ASSERT_EQ(clock->cloudTimeFormats.size(), 1u);
    EXPECT_EQ(clock->cloudTimeFormats[0].url, LoopbackTimeSource()->url("/api/timezone/EST"));

    // The answer arrives in real time, not game time, so the wait is limited by the steady clock.
    // Each pass steps the game by a sixtieth of a second and then sleeps briefly to leave the
    // service time to respond.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!clock->IsLoaded && std::chrono::steady_clock::now() < deadline) {
        player.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(clock->IsLoaded);
    // The service answers in its own zone (-05:00); the clock holds the UTC instant.
    EXPECT_EQ(CloudTimeManager::now().Kind(), engine::DateTimeKind::Utc);
    // Five seconds leave room for a slow run, while a zone offset of five hours left in the value
    // would show up as 18000 seconds.
    double apart = (CloudTimeManager::now() - engine::DateTime::UtcNow()).TotalSeconds();
    EXPECT_LT(std::abs(apart), 5.0);

    // A reconfiguration reaches the live clock.
    ConfigureTimeSources(TimeSourceMode::Public);
    EXPECT_EQ(clock->cloudTimeFormats.size(), TimeSourceSettings::Load().publicSources.size());
}

TEST_F(TimeSourcesTest, AnAuthoredClockIsFoundBeforeTheTemplateIsUsed) {
    // The template's builder fails the test if it ever runs, so passing shows that the clock
    // already in the scene was used.
    CloudTimeManager::SetTemplate(engine::Template("Unused", [](engine::GameObject&) { FAIL(); }));
    auto* authored = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
    EXPECT_EQ(CloudTimeManager::Instance(), authored);
}

}  // namespace
}  // namespace Tovarin
