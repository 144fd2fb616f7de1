/*
 * Exercises the cloud clock without the internet: replies are first parsed directly from strings,
 * then a real clock component runs against a time service on this machine. In the component tests
 * replies are scripted up front, a clock is created, and frames are stepped by hand until a
 * condition holds. The checks then read the clock's static state, the captured log, the service's
 * request count and two event counters. Engine time moves only with the stepped frames while
 * replies arrive in real time, so the waiting helpers keep the two apart. Scripts must be queued
 * before the request they are meant for.
 */
#include "shell/clock/cloud_time_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/net/loopback_time_service.h"
#include "engine/net/reachability.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace Tovarin {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::ScriptedReply;
using engine::TimeSpan;
using State = CloudTimeManager::State;

constexpr const char* kFormat = CloudTimeManager::kDefaultTimeFormat;
// Local time 05:06:07 at five hours behind UTC is 10:06:07 UTC. The six fraction digits are 123456
// microseconds, at ten ticks each, which gives the 1,234,560 ticks added below.
const std::string kSampleReply = R"({"currentDateTime":"2026-03-04T05:06:07.123456-05:00"})";
// 2026-03-04 10:06:07.123456 UTC
const DateTime kSampleUtc = DateTime(2026, 3, 4, 10, 6, 7, DateTimeKind::Utc).AddTicks(1'234'560);

// Replaces the device's clock and zone for one test.
struct DeviceClock {
    // Both values are captured by copy because the hooks outlive the constructor's arguments. The
    // clock stands still: each read during the test gives the same instant.
    DeviceClock(DateTime utc, TimeSpan offset) {
        DateTime::SetClock([utc] { return utc; });
        DateTime::SetLocalOffset([offset](DateTime) { return offset; });
    }
    // The hooks are static, so they would carry over into later tests. Clearing them in the
    // destructor also covers a test that an ASSERT ends early.
    ~DeviceClock() {
        DateTime::SetClock(nullptr);
        DateTime::SetLocalOffset(nullptr);
    }
};

TEST(CloudTimeManagerReadTime, GivesTheUtcInstantOfTheReply) {
    // A device three hours east of UTC at 00:00:42: neither its zone nor (for sources with seconds) its
    // seconds may leak into the trusted time.
    DeviceClock device(DateTime(2026, 1, 1, 0, 0, 42, DateTimeKind::Utc), TimeSpan(3, 0, 0));
    struct Case {
        const char* what;
        std::string reply;
        std::string format;
        DateTime expected;
    };
    // The last two rows show the rule for formats without seconds: 05:06 at -05:00 becomes 10:06
    // UTC, and the device's 42 seconds fill the gap. The quoted s is literal text, so looking for
    // the letter s anywhere in the format would wrongly find a seconds field.
    const Case cases[] = {
        {"offset", kSampleReply, kFormat, kSampleUtc},
        {"empty currentDateTime uses datetime",
         R"({"currentDateTime":"","datetime":"2026-03-04T05:06:07.123456-05:00","serviceResponse":null})",
         kFormat, kSampleUtc},
        {"zero offset", R"({"datetime":"2026-03-04T10:06:07.123456+00:00"})", kFormat, kSampleUtc},
        {"no zone counts as UTC", R"({"currentDateTime":"2026-03-04 10:06:07"})", "yyyy-MM-dd HH:mm:ss",
         DateTime(2026, 3, 4, 10, 6, 7, DateTimeKind::Utc)},
        {"to the minute takes the device's seconds", R"({"currentDateTime":"2026-03-04T05:06-05:00"})",
         "yyyy-MM-dd'T'HH:mmzzz", DateTime(2026, 3, 4, 10, 6, 42, DateTimeKind::Utc)},
        {"quoted s is no seconds field", R"({"currentDateTime":"2026-03-04 10:06 s"})",
         "yyyy-MM-dd HH:mm 's'", DateTime(2026, 3, 4, 10, 6, 42, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DateTime time;
        std::string error;
        ASSERT_TRUE(CloudTimeManager::TryReadTime(c.reply, {"source", "http://x", c.format}, time, error))
            << error;
        EXPECT_EQ(time, c.expected) << time.ToString("O");
        // The kind is checked on its own, so the test does not rely on the comparison above to
        // cover it.
        EXPECT_EQ(time.Kind(), DateTimeKind::Utc);
    }
}

// A refused reply must give its reason and leave the caller's time as it was.
TEST(CloudTimeManagerReadTime, RefusesRepliesWithoutAReadableTime) {
    struct Case {
        std::string reply;
        std::string error;
    };
    // Valid JSON is not enough: an array is refused with the same message as HTML or an empty
    // body. A null field and an empty one both count as absent, which is a different error from a
    // text that does not fit the format.
    const Case cases[] = {
        {"<html>busy</html>", "The time reply is not a JSON object"},
        {"[1,2]", "The time reply is not a JSON object"},
        {"", "The time reply is not a JSON object"},
        {R"({"currentDateTime":null,"datetime":""})", "The time reply has no currentDateTime or datetime"},
        {R"({"currentDateTime":"yesterday"})",
         "'yesterday' does not match the time format 'yyyy-MM-dd'T'HH:mm:ss.ffffffzzz'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Starts from a recognisable value so that a write on the failure path shows up in the
        // last check.
        DateTime time = kSampleUtc;
        std::string error;
        EXPECT_FALSE(CloudTimeManager::TryReadTime(c.reply, {"source", "http://x", kFormat}, time, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(time, kSampleUtc);
    }
}

// Writes its object's name into a list shared by several recorders, which makes the order of tick
// calls visible.
class Recorder : public engine::Behaviour {
  public:
    // Must be set before the first tick, since OnTick uses it unchecked. The list belongs to the
    // test.
    std::vector<std::string>* calls = nullptr;
    void OnTick() { calls->push_back(gameObject().name()); }
};

class CloudTimeManagerTest : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so no test runs against a service that did not
    // start.
    void SetUp() override { ASSERT_TRUE(service.Start()); }

    // The path doubles as the source's name. The log messages checked below identify a source by
    // its URL.
    CloudTimeManager::CloudTime Source(const std::string& path) const {
        return {path, service.url(path), kFormat};
    }

    // The component is added first and its fields are filled in afterwards, before any frame runs.
    // Tests use the same gap to change requestTimeout or followsGameTime. The component belongs to
    // its game object, so callers must not delete it.
    CloudTimeManager* MakeClock(std::vector<CloudTimeManager::CloudTime> sources) {
        auto* clock = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
        clock->cloudTimeFormats = std::move(sources);
        clock->onLoadTimeData.Add([this] { ++loads; });
        clock->OnDisconnected.Add([this] { ++disconnects; });
        return clock;
    }

    // One frame of 1/60 s; the loopback service answers on its own thread meanwhile.
    void Frame() {
        player.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Lets replies on their way arrive between frames (for at most half a second), so the clock's
    // frame time does not depend on how fast this machine answers.
    template <class Done>
    void Settle(const Done& done) {
        // Polling the client delivers replies without stepping the player, so engine time stands
        // still here. The loop also ends once the condition holds or no request is active. The
        // time limit lets frames go on when a reply is deliberately slow.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (engine::HttpClient::Instance().activeCount() > 0 && !done() &&
               std::chrono::steady_clock::now() < until) {
            engine::HttpClient::Instance().Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Steps until the condition holds; false after a few seconds of real time.
    bool StepUntil(const std::function<bool()>& done) {
        // Measured in real time, so a condition that never comes true fails the test instead of
        // hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // Tested before the first step: a condition that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Settle(done);
            Frame();
        }
        return true;
    }
    // Counts unscaled engine time, not real time. It runs whole frames, so it ends at the
    // requested time or just past it.
    void StepSeconds(double seconds) {
        double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            Settle([] { return false; });
            Frame();
        }
    }
    // Waits for the fetch to end as well as for the time to be there, so the caller starts with no
    // request in progress. A clock that is already loaded and idle returns at once.
    bool Loaded(CloudTimeManager* clock) {
        return StepUntil([&] { return clock->IsLoaded && !clock->fetchRunning(); });
    }

    std::vector<std::string> Warnings() const { return sink.Texts(engine::LogLevel::Warning); }
    std::vector<std::string> Errors() const { return sink.Texts(engine::LogLevel::Error); }

    // Members are destroyed from the bottom up, so the sink and the service both outlast the
    // player.
    engine::CapturingLogSink sink;
    // Scripted replies are used up one per request, in order. When none is left, the service
    // answers with a readable time of its own, which is how a test recovers after its scripted
    // failures.
    engine::LoopbackTimeService service{{{"/api/timezone/EST", "/a", "/b", "/c"}, kFormat, -300}};
    engine::Player player;
    int loads = 0;
    int disconnects = 0;
};

TEST_F(CloudTimeManagerTest, FirstFetchSetsTheTimeAndStartsTheTick) {
    service.Script(ScriptedReply::WithBody(
        R"({"currentDateTime":"","datetime":"2026-03-04T05:06:07.123456-05:00","serviceResponse":null})"));
    CloudTimeManager* clock = MakeClock({Source("/a")});
    EXPECT_EQ(CloudTimeManager::currentState(), State::NotInitialized);
    // The fetch is already under way before the first frame is stepped.
    EXPECT_TRUE(clock->fetchRunning());

    ASSERT_TRUE(Loaded(clock));
    EXPECT_EQ(CloudTimeManager::cloudTimeDate(), kSampleUtc);
    EXPECT_EQ(CloudTimeManager::currentState(), State::Initialized);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Info, "Time Cloud: 2026/03/04 10:06:07"));
    EXPECT_TRUE(clock->tickRunning());
    // The clock's object sits in the persistent scene, so loading another scene does not take the
    // clock with it.
    EXPECT_EQ(&clock->gameObject().scene(), &player.scenes().persistentScene());

    // `now` runs on with the real frame time, to the tick.
    DateTime before = CloudTimeManager::now();
    for (int i = 0; i < 30; ++i) Frame();
    // Each frame is rounded to whole ticks before it is added: 1e7 / 60 rounds to 166,667, and 30
    // frames make 5,000,010 ticks, ten more than half a second. Rounding the sum instead would
    // fail here.
    EXPECT_EQ((CloudTimeManager::now() - before).Ticks(), 30 * std::llround(1e7 / 60.0));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(CloudTimeManagerTest, FailingTriesGoRoundTheSourcesAndEndDisconnected) {
    for (int i = 0; i < 5; ++i) service.Script(ScriptedReply::Fail(500));
    CloudTimeManager* clock = MakeClock({Source("/a"), Source("/b"), Source("/c")});

    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    const std::string status = "HTTP/1.1 500 Internal Server Error";
    std::vector<std::string> expected;
    // Five tries over three sources wrap around: the fourth goes back to /a and the fifth to /b.
    // That is why the final error names /b.
    const char* order[] = {"/a", "/b", "/c", "/a", "/b"};
    for (int i = 0; i < 5; ++i)
        expected.push_back("Error Loading Cloud Time " + service.url(order[i]) + " with error " + status +
                           ". Retrying connection " + std::to_string(i + 1));
    EXPECT_EQ(Warnings(), expected);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error Loading Cloud Time: " + service.url("/b") +
                                                 " Error:" + status});
    EXPECT_EQ(CloudTimeManager::currentState(), State::FailedToInitialize);
    EXPECT_EQ(CloudTimeManager::errorMessage(), status);
    EXPECT_EQ(CloudTimeManager::connectionRetries(), 5);
    EXPECT_FALSE(clock->IsLoaded);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(disconnects, 1);
    // The tick runs even though no time was ever loaded, so listeners do not depend on a
    // successful fetch.
    EXPECT_TRUE(clock->tickRunning());
    EXPECT_FALSE(clock->fetchRunning());

    // Nothing retries on its own after a failed fetch.
    StepSeconds(4);
    // Four seconds is longer than the three-second re-sync interval, so a pending re-sync would
    // have shown up as a sixth request.
    EXPECT_EQ(service.requestCount(), 5);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(CloudTimeManagerTest, ServiceUnavailableOnTheLastTryOfAResyncKeepsTheTime) {
    CloudTimeManager* clock = MakeClock({Source("/a"), Source("/b")});
    ASSERT_TRUE(Loaded(clock));
    for (int i = 0; i < 5; ++i) service.Script(ScriptedReply::Fail(503));

    // One request for the first load plus five failed tries makes six. Waiting for the fetch to
    // end as well ensures the last failure has been handled.
    ASSERT_TRUE(StepUntil([&] { return service.requestCount() == 6 && !clock->fetchRunning(); }));
    EXPECT_EQ(Warnings().size(), 5u);
    // With two sources the tries run /a, /b, /a, /b, /a. The re-sync therefore began again at the
    // first source.
    EXPECT_EQ(Warnings().back(), "Error Loading Cloud Time " + service.url("/a") +
                                     " with error HTTP/1.1 503 Service Unavailable. Retrying connection 5");
    // With a time already loaded, ending on a 503 is tolerated: there are warnings for the tries,
    // but no error, no disconnect and no change of state.
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(CloudTimeManager::currentState(), State::Initialized);
    EXPECT_TRUE(clock->IsLoaded);
    // The message of the last failed try stays readable although the state is still Initialized,
    // so a non-empty message alone does not mean failure.
    EXPECT_EQ(CloudTimeManager::errorMessage(), "HTTP/1.1 503 Service Unavailable");

    // Re-synchronization goes on.
    ASSERT_TRUE(StepUntil([&] { return loads == 2; }));
    EXPECT_EQ(service.requestCount(), 7);
}

// The tolerance for a 503 needs an earlier time to fall back on. Without one, the fetch fails like
// any other.
TEST_F(CloudTimeManagerTest, ServiceUnavailableBeforeTheFirstTimeIsAFailure) {
    for (int i = 0; i < 5; ++i) service.Script(ScriptedReply::Fail(503));
    MakeClock({Source("/a")});
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    // Four waits of a second between the tries.
    EXPECT_GE(engine::Time::unscaledTime(), 4.0);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(CloudTimeManager::currentState(), State::FailedToInitialize);
}

TEST_F(CloudTimeManagerTest, ResyncEveryThreeSecondsRaisesOnLoadTimeDataAgain) {
    std::vector<double> loadTimes;
    CloudTimeManager* clock = MakeClock({Source("/a")});
    // A second listener beside the counting one, recording the engine time of each load.
    clock->onLoadTimeData.Add([&] { loadTimes.push_back(engine::Time::unscaledTime()); });
    ASSERT_TRUE(Loaded(clock));
    ASSERT_TRUE(StepUntil([&] { return loads == 3; }));
    EXPECT_EQ(service.requestCount(), 3);
    ASSERT_EQ(loadTimes.size(), 3u);
    for (size_t i = 1; i < loadTimes.size(); ++i) {
        // Counted only while no fetch runs, so a little over 3 s apart.
        EXPECT_GT(loadTimes[i] - loadTimes[i - 1], 3.0);
        // The allowance of 0.1 s is about six frames, enough for the request itself.
        EXPECT_LT(loadTimes[i] - loadTimes[i - 1], 3.1);
    }
    EXPECT_EQ(CloudTimeManager::currentState(), State::Initialized);
}

// A clock that follows game time asks once, then counts the frames' time alone: ten game seconds later
// it has asked no more and has moved by exactly those seconds.
TEST_F(CloudTimeManagerTest, AClockFollowingGameTimeAsksOnceAndCountsTheFrames) {
    CloudTimeManager* clock = MakeClock({Source("/a")});
    clock->followsGameTime = true;
    ASSERT_TRUE(Loaded(clock));
    const DateTime start = CloudTimeManager::now();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(loads, 1);
    // 600 frames of 166,667 ticks each are 100,000,200 ticks. A re-sync in between would have set
    // the time anew and broken the exact sum.
    EXPECT_EQ((CloudTimeManager::now() - start).Ticks(), 600 * std::llround(1e7 / 60.0));
}

// A reply that arrives but cannot be read uses up a try just as an HTTP error does, with the
// parser's message in the warning. The third request gets the service's own readable answer.
TEST_F(CloudTimeManagerTest, UnreadableRepliesAreFailedTries) {
    service.Script(ScriptedReply::WithBody("<html>busy</html>"));
    service.Script(ScriptedReply::WithBody(R"({"currentDateTime":"soon"})"));
    CloudTimeManager* clock = MakeClock({Source("/a")});
    ASSERT_TRUE(Loaded(clock));
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "Error Loading Cloud Time " + service.url("/a") +
                      " with error The time reply is not a JSON object. Retrying connection 1",
                  "Error Loading Cloud Time " + service.url("/a") +
                      " with error 'soon' does not match "
                      "the time format 'yyyy-MM-dd'T'HH:mm:ss.ffffffzzz'. Retrying connection 2"}));
    EXPECT_EQ(loads, 1);

    // A re-sync whose every reply is unreadable ends as a failure, not stuck.
    for (int i = 0; i < 5; ++i) service.Script(ScriptedReply::WithBody("{}"));
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(clock->fetchRunning());
    EXPECT_EQ(CloudTimeManager::currentState(), State::FailedToInitialize);
    EXPECT_TRUE(clock->IsLoaded);  // only Reconnect forgets the time
    EXPECT_EQ(Errors().back(), "Error Loading Cloud Time: " + service.url("/a") +
                                   " Error:The time reply has no currentDateTime or datetime");
}

TEST_F(CloudTimeManagerTest, UnreadableReplyDuringAResyncIsRetriedAndResyncGoesOn) {
    CloudTimeManager* clock = MakeClock({Source("/a")});
    ASSERT_TRUE(Loaded(clock));
    service.Script(ScriptedReply::WithBody("not json"));
    ASSERT_TRUE(StepUntil([&] { return loads == 2; }));
    EXPECT_EQ(Warnings().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return loads == 3; }));
    // The first load, the bad reply, its successful retry and the next re-sync make four requests.
    EXPECT_EQ(service.requestCount(), 4);
}

TEST_F(CloudTimeManagerTest, ASilentSourceTimesOutAsAConnectionError) {
    service.Script(ScriptedReply::Delayed(5000));
    CloudTimeManager* clock = MakeClock({Source("/a"), Source("/b")});
    // Shorter than the scripted delay, so the first try times out and the second goes to /b, which
    // answers.
    clock->requestTimeout = 0.2f;
    ASSERT_TRUE(Loaded(clock));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"Error Loading Cloud Time " + service.url("/a") +
                                       " with error Request timeout after 0.2 s. Retrying connection 1"});
}

TEST_F(CloudTimeManagerTest, TickListenersRunInOrderAndDeadOnesLeaveWithinThePass) {
    CloudTimeManager* clock = MakeClock({Source("/a")});
    ASSERT_TRUE(Loaded(clock));
    std::vector<std::string> calls;
    // Sets the shared list before handing the recorder out, so it is ready before it can be
    // registered.
    auto recorder = [&](const char* name) {
        auto* r = engine::GameObject::Create(name)->AddComponent<Recorder>();
        r->calls = &calls;
        return r;
    };
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    Recorder* c = recorder("C");
    clock->AddOnTickListener<&Recorder::OnTick>(a);
    clock->AddOnTickListener<&Recorder::OnTick>(a);  // listed once
    clock->AddOnTickListener<&Recorder::OnTick>(b);
    // Has no owner, so it is never dropped as dead. It sits between B and C to prove that a
    // throwing listener is logged and the rest of the pass still runs.
    clock->AddOnTickListener(TickListener::Of([] { throw std::runtime_error("boom"); }, nullptr, "Explode"));
    clock->AddOnTickListener<&Recorder::OnTick>(c);
    // A counts once despite being added twice: A, B, the throwing callback and C.
    ASSERT_EQ(clock->onTickCallbacks.size(), 4u);

    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Exception, "boom"));

    // Freed before the next frame's routines run.
    engine::Destroy(&a->gameObject());
    calls.clear();
    // Empties the log so that the check below sees only this frame's messages.
    sink.Clear();
    Frame();
    // A leaves the list during the pass, and B right behind it must still be called. An index
    // moved on after the removal would skip B.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info),
              std::vector<std::string>{"Removing OnTick callback as target object was destroyed"});
    EXPECT_EQ(clock->onTickCallbacks.size(), 3u);

    // Found by target and method together, so C's listener with the same method stays.
    clock->RemoveOnTickListener<&Recorder::OnTick>(b);
    calls.clear();
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"C"});
}

TEST_F(CloudTimeManagerTest, OfflineChecksEveryFrameButNeverRunsTwoFetches) {
    CloudTimeManager* clock = MakeClock({Source("/a")});
    ASSERT_TRUE(Loaded(clock));
    // Changes only what the engine reports. The loopback service still answers, so fetches go on
    // succeeding.
    engine::Network::SetReachability(engine::NetworkReachability::NotReachable);

    // Offline, a new fetch follows as soon as the last one ended, not after 3 s.
    service.Script(ScriptedReply::Delayed(300));
    ASSERT_TRUE(StepUntil([&] { return service.requestCount() == 2; }));
    for (int i = 0; i < 5; ++i) {
        // An extra check by hand on top of the frame's own, to show that a running fetch blocks a
        // second one whoever asks.
        clock->CheckConnection();
        Frame();
    }
    EXPECT_EQ(service.requestCount(), 2);  // the delayed reply is still on its way
    ASSERT_TRUE(StepUntil([&] { return loads == 2; }));
    double secondLoad = engine::Time::unscaledTime();
    ASSERT_TRUE(StepUntil([&] { return loads == 4; }));
    // Two more loads within half a second. At the normal interval they would take over six.
    EXPECT_LT(engine::Time::unscaledTime() - secondLoad, 0.5);

    // Offline checks start nothing once a fetch failed.
    for (int i = 0; i < 5; ++i) service.Script(ScriptedReply::Fail(500));
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    int requests = service.requestCount();
    // A second is about sixty frames, each with a chance to start a fetch.
    StepSeconds(1);
    EXPECT_EQ(service.requestCount(), requests);
}

TEST_F(CloudTimeManagerTest, ReconnectForgetsTheTimeAndStartsOver) {
    service.Script(ScriptedReply::Delayed(3000));
    CloudTimeManager* clock = MakeClock({Source("/a")});
    // Waits until the service has received the request, so Reconnect has something in flight to
    // drop.
    ASSERT_TRUE(StepUntil([&] { return service.requestCount() == 1; }));
    EXPECT_EQ(engine::HttpClient::Instance().activeCount(), 1u);

    // The slow try is dropped, not waited for.
    CloudTimeManager::Shared()->errorMessage = "earlier";
    clock->Reconnect();
    // The request is gone as soon as Reconnect returns, without a frame in between.
    EXPECT_EQ(engine::HttpClient::Instance().activeCount(), 0u);
    EXPECT_EQ(CloudTimeManager::errorMessage(), "");
    EXPECT_EQ(CloudTimeManager::currentState(), State::NotInitialized);
    ASSERT_TRUE(Loaded(clock));
    EXPECT_EQ(loads, 1);
    // Dropping a try is not a failed try: it leaves no warning and does not count as a load.
    EXPECT_TRUE(Warnings().empty());

    clock->Reconnect();
    // The loaded flag and the state are reset at once, before the new fetch has an answer.
    EXPECT_FALSE(clock->IsLoaded);
    EXPECT_EQ(CloudTimeManager::currentState(), State::NotInitialized);
    ASSERT_TRUE(Loaded(clock));
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(CloudTimeManager::currentState(), State::Initialized);
}

// An empty list must still end in the failure state and the disconnect event, so that nobody waits
// forever. The error text has two spaces because there is no URL to put between them.
TEST_F(CloudTimeManagerTest, NoSourcesEndsAsAFailure) {
    MakeClock({});
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Error Loading Cloud Time:  Error:No time source is configured"});
    EXPECT_EQ(CloudTimeManager::currentState(), State::FailedToInitialize);
}

TEST_F(CloudTimeManagerTest, ASecondClockDestroysItself) {
    CloudTimeManager* first = MakeClock({Source("/a")});
    CloudTimeManager* second = MakeClock({Source("/a")});
    // A tracking reference, because the raw pointer dangles once the frame has destroyed the
    // object. Until then the second clock can still be used, which is why MakeClock may fill in
    // its fields.
    engine::Ref<engine::GameObject> secondObject = &second->gameObject();
    EXPECT_EQ(CloudTimeManager::Instance(), first);
    Frame();
    EXPECT_FALSE(secondObject);
    ASSERT_TRUE(Loaded(first));
    // The single request is the first clock's, so the second one went away without fetching.
    EXPECT_EQ(service.requestCount(), 1);
}

}  // namespace
}  // namespace Tovarin
