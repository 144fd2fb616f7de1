#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

class HttpClient;
class Player;

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ToString(HttpResult result);

// One HTTP GET. It runs on the main thread: the client polls every transfer once per frame (before
// Update), so a request completes on a frame boundary and its fields never change under running code.
//
// Wait in a routine with `co_await request->Wait();` — it resumes in the routine step of the frame
// the request completed in.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    // Starts a GET on the running Player's client (std::logic_error without a Player); 0 seconds means
    // no time-out. Only http and https addresses are accepted; anything else completes at once as a
    // ConnectionError.
    static std::shared_ptr<HttpRequest> Get(std::string url, double timeoutSeconds = 0);

    const std::string& url() const { return url_; }
    double timeoutSeconds() const { return timeoutSeconds_; }

    bool isDone() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    // The HTTP status of the last response (0 when no response arrived).
    long responseCode() const { return responseCode_; }
    // The body as received (also kept for protocol errors).
    const std::string& text() const { return text_; }
    // Empty on success. For a protocol error, the status line as received ("HTTP/1.1 503 Service
    // Unavailable"); otherwise a fixed description of the transport failure, free of addresses and ports.
    const std::string& error() const { return error_; }
    // A header of the last response, by case-insensitive name ("" when it had none).
    std::string ResponseHeader(std::string_view name) const;

    WaitUntil Wait();
    // Ends the transfer now as a ConnectionError ("Request aborted"); nothing once done.
    void Abort();

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

  private:
    friend class HttpClient;
    HttpRequest(std::string url, double timeoutSeconds)
        : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}
    void Finish(HttpResult result, std::string error);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string url_;
    double timeoutSeconds_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    std::string statusLine_;
    // Names in lower case.
    std::map<std::string, std::string> headers_;
    bool bodyTooLarge_ = false;
    void* easy_ = nullptr;          // CURL*, owned by the client while in flight
    HttpClient* client_ = nullptr;  // while in flight
};

// The running Player's transfer engine (libcurl multi interface), made on its first request. It hooks
// itself into that Player on the first transfer and aborts whatever is still in flight when the Player
// shuts down. Code that does not step its Player (tools, tests) calls Poll itself.
class HttpClient {
  public:
    // Replies larger than this are refused (DataProcessingError), never cut short silently.
    static constexpr size_t kMaxBodyBytes = size_t{1} << 20;

    // The running Player's client; throws std::logic_error without a Player.
    static HttpClient& Instance();

    explicit HttpClient(Player& player);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Moves every transfer along without blocking and completes the finished ones.
    void Poll();
    // Ends every transfer in flight as aborted.
    void AbortAll();
    size_t activeCount() const { return active_.size(); }

  private:
    friend class HttpRequest;

    void Start(const std::shared_ptr<HttpRequest>& request);
    void Complete(HttpRequest& request, int curlCode);
    void Release(HttpRequest& request);

    Player& player_;
    bool hooked_ = false;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<HttpRequest>> active_;
};

}  // namespace engine
