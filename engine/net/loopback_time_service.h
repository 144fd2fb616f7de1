#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// One scripted answer of the loopback time service, used for the next request in place of the time.
struct ScriptedReply {
    enum class Kind {
        CurrentTime,      // the normal time reply
        Status,           // `status` with its standard reason phrase and `body`
        Body,             // `body` as given, with `status`
        CloseConnection,  // headers promise a body, then the connection drops
    };
    Kind kind = Kind::CurrentTime;
    int status = 200;
    std::string body;
    int delayMs = 0;  // waited before answering

    static ScriptedReply Fail(int status) { return {Kind::Status, status, "", 0}; }
    static ScriptedReply WithBody(std::string body, int status = 200) {
        return {Kind::Body, status, std::move(body), 0};
    }
    static ScriptedReply DropConnection() { return {Kind::CloseConnection, 200, "", 0}; }
    static ScriptedReply Delayed(int ms) { return {Kind::CurrentTime, 200, "", ms}; }
    ScriptedReply After(int ms) && {
        delayMs = ms;
        return std::move(*this);
    }
};

struct LoopbackTimeServiceOptions {
    std::vector<std::string> paths = {"/api/timezone/EST", "/time"};
    // Tokens: yyyy MM dd HH mm ss, f..fffffff (fractions), zzz (+hh:mm), zz (+hh), 'quoted' literals.
    std::string timeFormat = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";
    int utcOffsetMinutes = 0;
};

// A time service on 127.0.0.1 (ephemeral port, own thread) answering GET of its paths with
// {"currentDateTime": "..."} from the system clock. Tests script failures and delays through it, so
// clock code never needs the internet. Other paths answer 404.
class LoopbackTimeService {
  public:
    explicit LoopbackTimeService(LoopbackTimeServiceOptions options = {});
    ~LoopbackTimeService();
    LoopbackTimeService(const LoopbackTimeService&) = delete;
    LoopbackTimeService& operator=(const LoopbackTimeService&) = delete;

    // Binds and starts serving; false (logged) when no port could be bound. Starting twice does nothing.
    bool Start();
    // Stops serving; delayed replies in progress are cut short. Safe to call again.
    void Stop();
    bool running() const { return running_; }

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>"; the first served path when none is given.
    std::string url(const std::string& path = "") const;

    void Script(ScriptedReply reply);
    void ClearScript();
    size_t scriptedLeft() const;
    // Requests answered on the served paths, scripted or not.
    int requestCount() const { return requestCount_; }

    static std::string FormatTime(std::chrono::system_clock::time_point when, const std::string& format,
                                  int utcOffsetMinutes);

  private:
    struct Server;
    ScriptedReply NextReply();
    // Waits up to `ms`; false when the service stopped meanwhile.
    bool Sleep(int ms);

    LoopbackTimeServiceOptions options_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool running_ = false;
    std::atomic<int> requestCount_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<ScriptedReply> script_;
    bool stopping_ = false;
};

}  // namespace engine
