/*
 * Serves the current time, or scripted replies, from an httplib server on its own thread. Start
 * binds a port, launches the accept loop and waits until it runs; Stop wakes delayed replies, ends
 * the loop and joins the thread. Each request on a served path is counted, takes the oldest
 * scripted reply or the default one, waits out its delay and is then answered. The script and the
 * stopping flag are shared between the caller and the server's workers, and mutex_ guards both.
 */
#include "engine/net/loopback_time_service.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

struct LoopbackTimeService::Server {
    httplib::Server http;
    // Set when the accept loop returns, so Start can stop waiting early if listening fails.
    std::atomic<bool> listenEnded{false};
};

namespace {

// httplib reads a route as a regular expression. Unescaped, the dot in "/a.b" would also match
// "/axb".
std::string EscapeRegex(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// Pads with zeros to at least the given width and never cuts: 7 at width 2 gives "07", 2026 at
// width 2 stays "2026".
void AppendNumber(std::string& out, long long value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    out += buffer;
}

}  // namespace

std::string LoopbackTimeService::FormatTime(std::chrono::system_clock::time_point when,
                                            const std::string& format, int utcOffsetMinutes) {
    using namespace std::chrono;
    auto local = time_point_cast<nanoseconds>(when) + minutes(utcOffsetMinutes);
    // Flooring, unlike truncation, also picks the right day before 1970 and keeps the time of day
    // non-negative. The offset is added first, so the date can move: 15:28 on the 27th at +600
    // minutes is 01:28 on the 28th.
    auto day = floor<days>(local);
    year_month_day date{day};
    hh_mm_ss<nanoseconds> clock{local - day};
    long long fraction = clock.subseconds().count();  // nanoseconds

    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text; i then passes the
            // end and the loop stops.
            if (end == std::string::npos) end = format.size();
            out.append(format, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A backslash at the very end has nothing to escape and is copied as an ordinary character
        // below.
        if (c == '\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        // The length of a run of equal letters selects the width, so "M" gives 7 where "MM" gives
        // 07.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'y':
                if (run == 2)
                    AppendNumber(out, static_cast<int>(date.year()) % 100, 2);
                else
                    AppendNumber(out, static_cast<int>(date.year()),
                                 static_cast<int>(std::max<size_t>(run, 4)));
                break;
            case 'M':
                AppendNumber(out, static_cast<unsigned>(date.month()), run >= 2 ? 2 : 1);
                break;
            case 'd':
                AppendNumber(out, static_cast<unsigned>(date.day()), run >= 2 ? 2 : 1);
                break;
            case 'H':
                AppendNumber(out, clock.hours().count(), run >= 2 ? 2 : 1);
                break;
            case 'm':
                AppendNumber(out, clock.minutes().count(), run >= 2 ? 2 : 1);
                break;
            case 's':
                AppendNumber(out, clock.seconds().count(), run >= 2 ? 2 : 1);
                break;
            case 'f': {
                int digits = static_cast<int>(std::min<size_t>(run, 9));
                long long scale = 1;
                // Drops the digits that were not asked for, without rounding. For "fff" the scale
                // becomes 1000000, and 123456789 ns gives 123. Runs longer than nine still write
                // nine digits.
                for (int k = digits; k < 9; ++k) scale *= 10;
                AppendNumber(out, fraction / scale, digits);
                break;
            }
            case 'z':
            case 'K': {
                // The sign is written separately, so hours and minutes come from the magnitude:
                // -210 gives 3 and 30, hence "-03:30". Dividing the signed value would put a
                // second minus before the minutes.
                int offset = std::abs(utcOffsetMinutes);
                out += utcOffsetMinutes < 0 ? '-' : '+';
                AppendNumber(out, offset / 60, run == 1 && c == 'z' ? 1 : 2);
                if (run >= 3 || c == 'K') {
                    out += ':';
                    AppendNumber(out, offset % 60, 2);
                }
                break;
            }
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

LoopbackTimeService::LoopbackTimeService(LoopbackTimeServiceOptions options) : options_(std::move(options)) {
    // url() reads the first path without checking, so the list must never be empty.
    if (options_.paths.empty()) options_.paths.push_back("/time");
}

LoopbackTimeService::~LoopbackTimeService() {
    Stop();
}

// Stop leaves port_ unchanged, so the old address can still be built afterwards. Before the first
// successful Start the port is 0.
std::string LoopbackTimeService::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + (path.empty() ? options_.paths.front() : path);
}

void LoopbackTimeService::Script(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

void LoopbackTimeService::ClearScript() {
    std::lock_guard lock(mutex_);
    script_.clear();
}

size_t LoopbackTimeService::scriptedLeft() const {
    std::lock_guard lock(mutex_);
    return script_.size();
}

ScriptedReply LoopbackTimeService::NextReply() {
    std::lock_guard lock(mutex_);
    // A default reply means the current time, status 200 and no delay.
    if (script_.empty()) return {};
    ScriptedReply reply = std::move(script_.front());
    script_.pop_front();
    return reply;
}

bool LoopbackTimeService::Sleep(int ms) {
    std::unique_lock lock(mutex_);
    // The lock is released while waiting, so other workers can still take replies. The condition
    // is tested first, so a stop that has already happened ends the wait at once.
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
    return !stopping_;
}

bool LoopbackTimeService::Start() {
    if (server_) return true;
    {
        std::lock_guard lock(mutex_);
        // Without this reset, each delayed reply after a restart would be cut short immediately.
        stopping_ = false;
    }
    server_ = std::make_unique<Server>();
    httplib::Server& http = server_->http;
    // One request per connection and short waits, so stopping never waits on an idle client.
    http.set_keep_alive_max_count(1);
    http.set_keep_alive_timeout(1);
    http.set_read_timeout(2);
    http.set_write_timeout(2);
    // httplib takes ownership of the pool. With four workers, one delayed reply does not hold up
    // the next request.
    http.new_task_queue = [] { return new httplib::ThreadPool(4); };

    auto answer = [this](const httplib::Request&, httplib::Response& res) {
        // Counted before the delay, so a caller can tell that a delayed request has arrived while
        // it is still unanswered.
        ++requestCount_;
        ScriptedReply reply = NextReply();
        if (reply.delayMs > 0 && !Sleep(reply.delayMs)) {
            res.status = 503;
            return;
        }
        switch (reply.kind) {
            case ScriptedReply::Kind::CurrentTime: {
                nlohmann::json body = {
                    {"currentDateTime", FormatTime(std::chrono::system_clock::now(), options_.timeFormat,
                                                   options_.utcOffsetMinutes)}};
                res.set_content(body.dump(), "application/json");
                break;
            }
            case ScriptedReply::Kind::Status:
                res.status = reply.status;
                res.set_content(reply.body, "text/plain");
                break;
            case ScriptedReply::Kind::Body:
                res.status = reply.status;
                res.set_content(reply.body, "application/json");
                break;
            case ScriptedReply::Kind::CloseConnection:
                // Headers announce a body that never comes: the client sees the link drop mid-reply.
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                break;
        }
    };
    // The served paths share one handler and so one script queue. Other paths get httplib's 404
    // without using up a reply or raising the count.
    for (const std::string& path : options_.paths) http.Get(EscapeRegex(path), answer);

    // Binding happens before the thread starts, so the port is known by the time Start returns.
    port_ = http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        Log::Error("Loopback time service could not bind a port on 127.0.0.1");
        server_.reset();
        port_ = 0;
        return false;
    }
    // The thread uses a plain pointer, so server_ may be reset only after the join, as the failure
    // path below and Stop both do.
    Server* server = server_.get();
    thread_ = std::thread([server] {
        server->http.listen_after_bind();
        server->listenEnded = true;
    });
    // stop() only takes effect once the accept loop runs; wait for it so Stop can never hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http.is_running() && !server->listenEnded && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http.is_running()) {
        Log::Error("Loopback time service could not start listening on port " + std::to_string(port_));
        if (!server->listenEnded) http.stop();
        thread_.join();
        server_.reset();
        port_ = 0;
        return false;
    }
    running_ = true;
    return true;
}

void LoopbackTimeService::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to wait cannot miss the wake-up. Sleepers have
        // to be released before the join, which would otherwise last as long as their delay.
        // Unused scripted replies stay queued for the next Start.
        stopping_ = true;
    }
    wake_.notify_all();
    server_->http.stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    running_ = false;
}

}  // namespace engine
