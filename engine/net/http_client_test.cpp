/*
 * Runs the HTTP client against a loopback server in the same process, so no test needs an outside
 * network. The fixture starts the service and holds a Player, without which the client refuses
 * requests. A test usually queues scripted replies, creates a request with Get, and drives it
 * either through PollUntilDone or by stepping the Player. Results are then read from the shared
 * request object. Replies are queued before the request that should receive them, because the
 * service takes the oldest entry for each request on a served path.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/net/loopback_time_service.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Polls by hand (the Player is not stepped) until the request ends or a few real seconds pass.
bool PollUntilDone(const std::shared_ptr<HttpRequest>& request) {
    // Shorter than the 10-second scripted delays, so a time-out that fails to fire shows up as a
    // failed assertion instead of a long wait.
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!request->isDone() && Clock::now() < deadline) {
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request->isDone();
}

class HttpClientTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a service that
    // did not start.
    void SetUp() override { ASSERT_TRUE(service.Start()); }
    void TearDown() override {
        // PlayerShutdownAbortsTransfersInFlight destroys the Player itself, and there is no client
        // to ask after that.
        if (player) {
            EXPECT_EQ(HttpClient::Instance().activeCount(), 0u);
        }
    }
    LoopbackTimeService service;
    // Declared after the service and so destroyed before it: open transfers end while the server
    // still exists.
    std::unique_ptr<Player> player = std::make_unique<Player>();
};

TEST_F(HttpClientTest, GetDeliversBodyAndStatus) {
    auto request = HttpRequest::Get(service.url());
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), HttpResult::InProgress);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    auto body = nlohmann::json::parse(request->text());
    EXPECT_TRUE(body["currentDateTime"].is_string());
}

TEST_F(HttpClientTest, ErrorStatusesAreProtocolErrorsCarryingTheStatusLine) {
    struct Case {
        std::optional<ScriptedReply> reply;
        std::string path;
        long code;
        std::string statusLine;
    };
    const Case cases[] = {
        {ScriptedReply::Fail(503), "", 503, "HTTP/1.1 503 Service Unavailable"},
        {ScriptedReply::Fail(500), "", 500, "HTTP/1.1 500 Internal Server Error"},
        {std::nullopt, "/no/such/path", 404, "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusLine);
        // The 404 row queues nothing. An unserved path never reaches the handler that takes
        // scripted replies, so an entry would stay behind for a later request.
        if (c.reply) service.Script(*c.reply);
        auto request = HttpRequest::Get(service.url(c.path));
        ASSERT_TRUE(PollUntilDone(request));
        EXPECT_EQ(request->result(), HttpResult::ProtocolError);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->error(), c.statusLine);
    }
}

TEST_F(HttpClientTest, ClosedPortIsAConnectionError) {
    std::string url = service.url();
    service.Stop();
    auto request = HttpRequest::Get(url);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // No status line ever arrived, so the code keeps 0.
    EXPECT_EQ(request->responseCode(), 0);
    // No port in the text: callers look for status codes in it.
    EXPECT_EQ(request->error(), "Could not connect to the server");
}

TEST_F(HttpClientTest, DroppedConnectionIsAConnectionError) {
    service.Script(ScriptedReply::DropConnection());
    auto request = HttpRequest::Get(service.url());
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->error(), "The connection closed before the reply was complete");
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpClientTest, SlowReplyTimesOutAsConnectionError) {
    // Both entries are queued up front: the first request takes the 10-second delay, the second
    // the 50 ms one. The server has several workers, so the second is answered while the first
    // delay is still running.
    service.Script(ScriptedReply::Delayed(10000));
    service.Script(ScriptedReply::Delayed(50));
    auto slow = HttpRequest::Get(service.url(), 0.2);
    ASSERT_TRUE(PollUntilDone(slow));
    EXPECT_EQ(slow->result(), HttpResult::ConnectionError);
    EXPECT_EQ(slow->error(), "Request timeout after 0.2 s");
    EXPECT_EQ(slow->text(), "");

    // A reply inside the time-out is fine.
    auto quick = HttpRequest::Get(service.url(), 3);
    ASSERT_TRUE(PollUntilDone(quick));
    EXPECT_EQ(quick->result(), HttpResult::Success);
}

TEST_F(HttpClientTest, BodiesAreCappedNotTruncated) {
    const size_t cap = HttpClient::kMaxBodyBytes;
    service.Script(ScriptedReply::WithBody(std::string(cap, 'a')));
    // One byte over the limit, 1048577, is the smallest body that must fail. Its text must then be
    // empty, not the first 1048576 bytes.
    service.Script(ScriptedReply::WithBody(std::string(cap + 1, 'b')));

    auto atCap = HttpRequest::Get(service.url());
    ASSERT_TRUE(PollUntilDone(atCap));
    EXPECT_EQ(atCap->result(), HttpResult::Success);
    EXPECT_EQ(atCap->text().size(), cap);

    auto over = HttpRequest::Get(service.url());
    ASSERT_TRUE(PollUntilDone(over));
    EXPECT_EQ(over->result(), HttpResult::DataProcessingError);
    EXPECT_EQ(over->error(), "Response body exceeds 1048576 bytes");
    EXPECT_EQ(over->text(), "");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    struct Case {
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "Unsupported URL scheme"},
        {"FILE:///etc/passwd", "Unsupported URL scheme"},
        {"ftp://127.0.0.1/", "Unsupported URL scheme"},
        {"no scheme at all", "Malformed URL: Bad scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = HttpRequest::Get(c.url);
        // Checked without a single Poll: the request is already finished when Get returns and
        // never counts as active. The upper-case row shows that letter case makes no difference.
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), HttpResult::ConnectionError);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(HttpClient::Instance().activeCount(), 0u);
    }
}

TEST_F(HttpClientTest, AbortEndsTheTransfer) {
    service.Script(ScriptedReply::Delayed(10000));
    auto request = HttpRequest::Get(service.url());
    // One Poll gives the transfer a chance to begin. Abort must then finish the request on the
    // spot, with no further Poll.
    HttpClient::Instance().Poll();
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
}

struct Fetcher : Behaviour {
    std::shared_ptr<HttpRequest> request;
    // Stays -1 until the routine has passed its wait, which is what the stepping loop tests for.
    long resumedFrame = -1;

    Routine Fetch(std::string url) {
        request = HttpRequest::Get(url);
        co_await request->Wait();
        resumedFrame = Time::frameCount();
    }
};

TEST_F(HttpClientTest, RoutineResumesOnTheFrameTheRequestCompletes) {
    auto* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->StartRoutine(fetcher->Fetch(service.url()));
    // Holds only because StartRoutine runs the routine up to its first wait before returning, so
    // the request is already stored.
    ASSERT_TRUE(fetcher->request);

    long doneFrame = -1;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (fetcher->resumedFrame < 0 && Clock::now() < deadline) {
        player->Step(1.0f / 60);
        // Read right after the Step that completed the request, before the frame count moves on.
        // Equality with resumedFrame therefore proves that the routine resumed within that same
        // Step, not one frame later.
        if (doneFrame < 0 && fetcher->request->isDone()) doneFrame = Time::frameCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(fetcher->request->result(), HttpResult::Success);
    EXPECT_GT(doneFrame, 0);
    EXPECT_EQ(fetcher->resumedFrame, doneFrame);
}

TEST_F(HttpClientTest, PlayerShutdownAbortsTransfersInFlight) {
    service.Script(ScriptedReply::Delayed(10000));
    std::shared_ptr<HttpRequest> request = HttpRequest::Get(service.url());
    player->StepFrames(3, 1.0f / 60);
    EXPECT_FALSE(request->isDone());
    // The test's own shared pointer keeps the request readable after the Player, and the client
    // with it, is gone.
    player.reset();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_THROW(HttpRequest::Get(service.url()), std::logic_error) << "no game, no client";
    request->Abort();  // done already: nothing
}

}  // namespace
}  // namespace engine
