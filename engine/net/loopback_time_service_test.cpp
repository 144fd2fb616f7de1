/*
 * Checks the loopback time service in two ways: its formatter directly with a fixed instant, and
 * its server through real requests made with the HTTP client. The server tests create a Player
 * first, start the service, and use Fetch to poll a request to its end. The request counter and
 * the number of replies left show what the server handled.
 */
#include "engine/net/loopback_time_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/time/player.h"

namespace engine {
namespace {

using namespace std::chrono;

// Returns the request even if it is still unfinished at the deadline; the caller's checks on
// result or text then fail.
std::shared_ptr<HttpRequest> Fetch(const std::string& url) {
    auto request = HttpRequest::Get(url, 5);
    auto deadline = steady_clock::now() + seconds(5);
    while (!request->isDone() && steady_clock::now() < deadline) {
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(milliseconds(1));
    }
    return request;
}

// 2026-12-27 15:28:46.123456789 UTC
system_clock::time_point Sample() {
    return sys_days{year{2026} / December / 27} + hours(15) + minutes(28) + seconds(46) +
           nanoseconds(123456789);
}

TEST(LoopbackTimeServiceFormat, WritesTheRequestedLayout) {
    struct Case {
        std::string format;
        int offsetMinutes;
        std::string expected;
    };
    // The offset moves the clock and not only the suffix: 15:28 at -210 minutes is 11:58, and at
    // +600 it passes midnight into the 28th. Fractions are cut, so .123456789 with six f ends in
    // 456, not 457.
    const Case cases[] = {
        {"yyyy-MM-dd'T'HH:mm:ss.ffffffzzz", 0, "2026-12-27T15:28:46.123456+00:00"},
        {"yyyy-MM-dd'T'HH:mm:ss.ffffffzzz", -300, "2026-12-27T10:28:46.123456-05:00"},
        {"yyyy-MM-dd'T'HH:mm:ss.fffzzz", 600, "2026-12-28T01:28:46.123+10:00"},
        {"yyyy-MM-dd'T'HH:mm:ss.fffffffzz", 330, "2026-12-27T20:58:46.1234567+05"},
        {"dd/MM/yyyy HH:mm", 0, "27/12/2026 15:28"},
        {"yyyy-MM-dd'T'HH:mmK", -210, "2026-12-27T11:58-03:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(LoopbackTimeService::FormatTime(Sample(), c.format, c.offsetMinutes), c.expected);
    }
}

TEST(LoopbackTimeService, AnswersTheCurrentTimeOnEveryServedPath) {
    Player player;  // the HTTP client belongs to a running game
    LoopbackTimeService service;
    ASSERT_TRUE(service.Start());
    EXPECT_GT(service.port(), 0);
    EXPECT_EQ(service.url(), "http://127.0.0.1:" + std::to_string(service.port()) + "/api/timezone/EST");

    for (const char* path : {"/api/timezone/EST", "/time"}) {
        SCOPED_TRACE(path);
        auto request = Fetch(service.url(path));
        ASSERT_EQ(request->result(), HttpResult::Success) << request->error();
        std::string text = nlohmann::json::parse(request->text()).at("currentDateTime").get<std::string>();
        int y, mo, d, h, mi, s, micro, oh, om;
        char sign;
        ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%6d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s,
                              &micro, &sign, &oh, &om),
                  10)
            << text;
        // The widths in the scan are upper limits, so "%2d" would also accept a single digit.
        // Comparing lengths catches lost zero padding.
        EXPECT_EQ(text.size(), std::string("2026-12-27T15:28:46.123456+00:00").size());
        // Both offset numbers are 0 and are joined without padding or a colon, so a "+00:00"
        // suffix becomes "+00" here.
        EXPECT_EQ(std::string(1, sign) + std::to_string(oh) + std::to_string(om), "+00");
        auto stamp = sys_days{year{y} / month(mo) / day(d)} + hours(h) + minutes(mi) + seconds(s) +
                     microseconds(micro);
        // The service runs at offset 0, so the parsed fields are UTC and can be compared with the
        // system clock directly.
        EXPECT_LT(abs(duration_cast<milliseconds>(system_clock::now() - stamp)).count(), 5000) << text;
    }
    EXPECT_EQ(service.requestCount(), 2);

    auto missing = Fetch(service.url("/elsewhere"));
    EXPECT_EQ(missing->responseCode(), 404);
    // Still 2: the unserved path was refused before reaching the counting handler.
    EXPECT_EQ(service.requestCount(), 2);
}

TEST(LoopbackTimeService, ScriptedRepliesAreUsedInOrderThenTheTime) {
    Player player;  // the HTTP client belongs to a running game
    LoopbackTimeService service;
    ASSERT_TRUE(service.Start());
    service.Script(ScriptedReply::Fail(503));
    service.Script(ScriptedReply::WithBody(R"({"datetime":"x"})"));
    EXPECT_EQ(service.scriptedLeft(), 2u);

    EXPECT_EQ(Fetch(service.url())->error(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(Fetch(service.url())->text(), R"({"datetime":"x"})");
    // The script is empty by now, so the third request falls back to the time.
    EXPECT_TRUE(nlohmann::json::parse(Fetch(service.url())->text()).contains("currentDateTime"));
    EXPECT_EQ(service.requestCount(), 3);
    EXPECT_EQ(service.scriptedLeft(), 0u);
}

TEST(LoopbackTimeService, StopCutsADelayedReplyShort) {
    Player player;  // the HTTP client belongs to a running game
    LoopbackTimeService service;
    ASSERT_TRUE(service.Start());
    service.Script(ScriptedReply::Delayed(60000));
    auto request = HttpRequest::Get(service.url());
    auto deadline = steady_clock::now() + seconds(5);
    // The count rises before the delay begins, so a count of 1 with no answer yet means that a
    // worker holds the delayed reply. Stopping earlier could miss the case under test.
    while (service.requestCount() == 0 && steady_clock::now() < deadline) {
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_EQ(service.requestCount(), 1);

    auto before = steady_clock::now();
    service.Stop();
    // Far below the scripted 60 seconds, so this passes only if the delay was interrupted.
    EXPECT_LT(steady_clock::now() - before, seconds(10));
    EXPECT_FALSE(service.running());
    service.Stop();  // again: nothing

    while (!request->isDone() && steady_clock::now() < before + seconds(5)) {
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(request->isDone());
    // Either an error status or a broken connection is acceptable; only a normal time reply would
    // be wrong.
    EXPECT_NE(request->result(), HttpResult::Success);
}

TEST(LoopbackTimeService, RestartsOnAFreshPort) {
    Player player;  // the HTTP client belongs to a running game
    LoopbackTimeService service;
    ASSERT_TRUE(service.Start());
    service.Stop();
    ASSERT_TRUE(service.Start());
    // The URL is built after the second Start because the port may have changed.
    EXPECT_EQ(Fetch(service.url("/time"))->result(), HttpResult::Success);
}

}  // namespace
}  // namespace engine
