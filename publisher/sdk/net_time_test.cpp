/*
 * Checks the clock label and the server day check against a real HTTP server on the loopback
 * address, run on its own thread. The fixture fixes the device clock and an eight-hour zone, and
 * the tests choose the Date header the server sends. Requests finish in real time while routines
 * advance in game time, so the waiting loops step the player and sleep in turn, up to a deadline.
 */
#include "publisher/sdk/net_time.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "publisher/sdk/qirvo_time_utils.h"

namespace Tovarin {
namespace {

// Gives ServerCheck, a static routine, a behaviour to run on.
class RoutineHost final : public engine::Behaviour {};

class NetTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            // An empty date leaves the header off, which gives the missing-header case.
            if (!date.empty()) response.set_header("Date", date);
            response.set_content("ok", "text/plain");
        });
        // One request per connection, so stopping the server does not wait for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // 03:04:05 UTC plus the eight-hour offset below makes 11:04:05, the local time the
        // fallback test expects.
        engine::DateTime::SetClock(
            [] { return engine::DateTime(2026, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc); });
        engine::DateTime::SetLocalOffset([](engine::DateTime) { return engine::TimeSpan::FromHours(8); });
    }
    void TearDown() override {
        // listen_after_bind blocks its thread until the server stops, so joining first would hang.
        server.stop();
        thread.join();
        engine::DateTime::SetClock(nullptr);
        engine::DateTime::SetLocalOffset(nullptr);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // Steps the game until the label changes, up to a few real seconds.
    std::string WaitForLabel(engine::Text* label) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The label starts empty, so the first text ends the loop; at the deadline the empty text
        // is returned and the comparison fails.
        while (label->text().empty() && std::chrono::steady_clock::now() < deadline) {
            player.Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return label->text();
    }

    engine::CapturingLogSink log;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string date;
    engine::Player player;
};

TEST_F(NetTimeTest, TheLabelShowsTheSitesDateInLocalTime) {
    date = "Sun, 06 Nov 2033 08:49:37 GMT";
    auto* clock = engine::GameObject::Create("NetTime")->AddComponent<NetTime>();
    clock->url = Url();
    clock->textTime = clock->gameObject().AddComponent<engine::Text>();
    EXPECT_EQ(WaitForLabel(clock->textTime.get()), "2033-11-06 16:49:37");
}

TEST_F(NetTimeTest, WithoutADateOrAnAnswerTheLabelShowsTheLocalClock) {
    for (bool serverAnswers : {true, false}) {
        date = "";
        auto* clock = engine::GameObject::Create("NetTime")->AddComponent<NetTime>();
        clock->url = serverAnswers ? Url() : "http://127.0.0.1:1/";
        clock->textTime = clock->gameObject().AddComponent<engine::Text>();
        EXPECT_EQ(WaitForLabel(clock->textTime.get()), "2026-01-02 11:04:05") << serverAnswers;
        engine::Destroy(&clock->gameObject());
    }
}

TEST_F(NetTimeTest, ServerCheckComparesTheSitesUtcDayWithTheDevices) {
    // The device's UTC day is 2 January 2026: one second before midnight still matches, and
    // midnight itself does not. The last two rows have no readable date, so the callback must stay
    // silent.
    const struct {
        const char* date;
        std::optional<bool> answer;
    } cases[] = {
        {"Fri, 02 Jan 2026 23:59:59 GMT", true},
        {"Sat, 03 Jan 2026 00:00:00 GMT", false},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (const auto& c : cases) {
        date = c.date;
        std::optional<bool> answer;
        host->StartRoutine(QirvoTimeUtils::ServerCheck([&answer](bool same) { answer = same; }, Url()));
        // Rows that expect no answer run this whole half second, since silence can only be seen by
        // waiting.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            player.Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(answer, c.answer) << c.date;
    }
}

}  // namespace
}  // namespace Tovarin
