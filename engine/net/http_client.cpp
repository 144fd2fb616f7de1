/*
 * Runs HTTP GETs through libcurl's multi interface without blocking the frame. Get checks the
 * address and either finishes the request at once or passes it to the client's Start, which sets
 * up a curl handle and lists the request as active. Poll, hooked in before Update, drives the
 * transfers; during it curl calls OnHeader and OnBody to fill the request, and finished ones go
 * through Complete and Release. Curl holds plain pointers to requests, so the active list's shared
 * reference must last until the handle is gone.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/time/player.h"

namespace engine {

namespace {

// Applied to the first address and to redirects alike. It has to agree with the scheme test in
// Get.
constexpr const char* kAllowedProtocols = "http,https";

// Fills problem only when the address cannot be parsed and returns the scheme in lower case. The
// flags of 0 mean curl does not guess a scheme, so an address without one counts as malformed.
std::string SchemeOf(const std::string& url, std::string& problem) {
    CURLU* parsed = curl_url();
    std::string scheme;
    CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    if (rc != CURLUE_OK) {
        problem = std::string("Malformed URL: ") + curl_url_strerror(rc);
    } else {
        char* part = nullptr;
        // Curl allocates part, so it is copied into the string and then given back with curl_free,
        // which accepts null.
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Stream output drops trailing zeros: 10.0 gives "10" and 2.5 gives "2.5", where std::to_string
// would write "10.000000".
std::string SecondsText(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// Fixed texts without addresses or ports: callers search error texts for status codes such as "503",
// and a port number must never look like one.
std::string TransportErrorText(CURLcode code, double timeoutSeconds) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout after " + SecondsText(timeoutSeconds) + " s";
        case CURLE_COULDNT_CONNECT:
            return "Could not connect to the server";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Could not resolve the host name";
        case CURLE_GOT_NOTHING:
            return "The server sent an empty reply";
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return "The connection closed before the reply was complete";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Unsupported URL scheme";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Too many redirects";
        default:
            // curl_easy_strerror describes the code alone, so nothing from the particular transfer
            // gets into the text.
            return curl_easy_strerror(code);
    }
}

}  // namespace

// The switch has no default, so a compiler can warn when a new enumerator is left out; the last
// return covers values outside the enum.
const char* ToString(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

// ---- HttpRequest ----

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, double timeoutSeconds) {
    // NaN, infinite and negative time-outs become 0, which Start treats as no limit.
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds < 0) timeoutSeconds = 0;
    // The constructor is private, so std::make_shared cannot call it.
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), timeoutSeconds));
    std::string problem;
    std::string scheme = SchemeOf(request->url_, problem);
    if (!problem.empty()) {
        request->Finish(HttpResult::ConnectionError, problem);
    } else if (scheme != "http" && scheme != "https") {
        // Addresses come from settings and downloaded data; never let one reach a local file.
        request->Finish(HttpResult::ConnectionError, "Unsupported URL scheme");
    } else {
        // The client is looked up only here, so a refused address completes even when no Player is
        // running.
        HttpClient::Instance().Start(request);
    }
    return request;
}

WaitUntil HttpRequest::Wait() {
    // The condition holds its own shared reference, so a routine can go on waiting after the
    // caller has dropped the request.
    return WaitUntil{[self = shared_from_this()] { return self->isDone(); }};
}

void HttpRequest::Abort() {
    if (isDone()) return;
    // Finish has to come before Release: the active list may hold the last reference, and then the
    // object is gone when Release returns. A request that was never started is already done and
    // does not get this far.
    Finish(HttpResult::ConnectionError, "Request aborted");
    if (client_) client_->Release(*this);
}

// Only records the outcome, which turns isDone true. Giving back the curl handle is left to
// Release.
void HttpRequest::Finish(HttpResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t bytes = size * count;
    // Tested before appending, so the text never grows past the limit. With 1,048,000 bytes held,
    // a chunk of 1,000 would make 1,049,000, over the 1,048,576 allowed. Curl then reports a plain
    // write error, and the flag lets Complete tell it from a transport failure.
    if (request->text_.size() + bytes > HttpClient::kMaxBodyBytes) {
        request->bodyTooLarge_ = true;
        return bytes == 0 ? 1 : 0;  // anything but `bytes` stops the transfer
    }
    request->text_.append(data, bytes);
    return bytes;
}

// Curl passes one header line per call, without a terminating zero. "Content-Type: text/html" is
// stored as "content-type" with the value "text/html"; the blank line that ends the headers has no
// colon and is skipped.
size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        // Each response of a redirect chain starts with its own status line; the last one counts.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        request->statusLine_ = std::string(line);
        request->text_.clear();
        request->headers_.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Kept small: a reply cannot grow the table past a few kilobytes.
        constexpr size_t kMaxHeaders = 64;
        std::string name(line.substr(0, colon));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        // Once 64 names are stored, new ones are dropped, but a known name can still be updated. A
        // repeated header keeps its last value.
        if (request->headers_.size() < kMaxHeaders || request->headers_.count(name))
            request->headers_[name] = std::string(value);
    }
    return bytes;
}

std::string HttpRequest::ResponseHeader(std::string_view name) const {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto found = headers_.find(key);
    return found == headers_.end() ? "" : found->second;
}

// ---- HttpClient ----

HttpClient& HttpClient::Instance() {
    Player* player = Player::Current();
    if (!player) throw std::logic_error("HTTP requests need a running Player");
    return player->Service<HttpClient>();
}

HttpClient::HttpClient(Player& player) : player_(player) {
    // Curl counts these calls; the destructor makes the matching curl_global_cleanup.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Must come first: handles have to leave the multi handle before it is cleaned up, and
    // requests that callers still hold must lose their pointer to this client.
    AbortAll();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    CURL* easy = curl_easy_init();
    HttpRequest* r = request.get();
    curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
    // Poll reads this pointer back to find which request a finished handle belongs to.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, r);
    // Keeps curl from using signals for its time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    // Stops a reply whose announced length is too large before its body is read; OnBody catches
    // those that announce no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tovarin");
    if (r->timeoutSeconds_ > 0) {
        // At least 1 ms, because curl takes 0 as no limit: 0.0001 s would otherwise round to 0.
        // The upper cap gives 86,400,000 ms, which fits a 32-bit long.
        long ms = std::max(1L, std::lround(std::min(r->timeoutSeconds_, 86400.0) * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    r->easy_ = easy;
    r->client_ = this;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    active_.push_back(request);
    // One hook serves all later transfers, so it is added just once.
    if (!hooked_) {
        hooked_ = true;
        player_.AddHook(FramePhase::BeforeUpdate, [this] { Poll(); });
    }
}

void HttpClient::Poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Completion waits until the messages are read, because Complete removes the handle, which
    // invalidates its message, and erases from active_, which the inner loop walks. The shared
    // references keep the requests alive until then.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, int>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        for (const auto& request : active_)
            if (request.get() == owner)
                finished.emplace_back(request, static_cast<int>(message->data.result));
    }
    for (auto& [request, code] : finished) Complete(*request, code);
}

void HttpClient::Complete(HttpRequest& request, int curlCode) {
    auto* easy = static_cast<CURL*>(request.easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.responseCode_ = status;
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        // To curl an error status is still a successful transfer, so a 404 arrives here with
        // CURLE_OK. Its body is kept for the caller.
        if (status >= 400) {
            std::string line =
                request.statusLine_.empty() ? "HTTP " + std::to_string(status) : request.statusLine_;
            request.Finish(HttpResult::ProtocolError, std::move(line));
        } else {
            request.Finish(HttpResult::Success, "");
        }
    } else if (request.bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        request.text_.clear();
        request.Finish(HttpResult::DataProcessingError,
                       "Response body exceeds " + std::to_string(kMaxBodyBytes) + " bytes");
    } else {
        // A failed transfer's partial body is not to be trusted.
        request.text_.clear();
        request.Finish(HttpResult::ConnectionError, TransportErrorText(code, request.timeoutSeconds_));
    }
    // Comes last, since it frees the handle that the status was read from.
    Release(request);
}

void HttpClient::Release(HttpRequest& request) {
    auto* easy = static_cast<CURL*>(request.easy_);
    // A null handle means there is nothing left to release, so a second call does nothing.
    if (!easy) return;
    request.easy_ = nullptr;
    request.client_ = nullptr;
    // Curl wants a handle taken out of the multi handle before it is cleaned up.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    // The last reference may be this list's; keep the request alive until we are done with it.
    auto it =
        std::find_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &request; });
    if (it != active_.end()) {
        std::shared_ptr<HttpRequest> keep = std::move(*it);
        active_.erase(it);
    }
}

void HttpClient::AbortAll() {
    // Iterates over a copy, because each Abort erases its request from active_.
    auto pending = active_;
    for (auto& request : pending) request->Abort();
}

}  // namespace engine
