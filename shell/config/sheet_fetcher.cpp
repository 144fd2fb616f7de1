/*
 * Adapts the engine's HTTP request to the sheet request interface. Get starts the request and
 * wraps it, and the wrapper forwards each query to that shared request, keeping no state of its
 * own.
 */
#include "shell/config/sheet_fetcher.h"

#include "engine/net/http_client.h"

namespace Tovarin {

namespace {

class HttpSheetRequest final : public ISheetRequest {
  public:
    explicit HttpSheetRequest(std::shared_ptr<engine::HttpRequest> request) : request_(std::move(request)) {}

    bool isDone() const override { return request_->isDone(); }
    // Only Success counts, so a reply with an HTTP error status (ProtocolError) is a failure here.
    bool succeeded() const override { return request_->result() == engine::HttpResult::Success; }
    const std::string& text() const override { return request_->text(); }
    const std::string& error() const override { return request_->error(); }

  private:
    std::shared_ptr<engine::HttpRequest> request_;
};

}  // namespace

std::shared_ptr<ISheetRequest> HttpSheetFetcher::Get(const std::string& url, double timeoutSeconds) {
    return std::make_shared<HttpSheetRequest>(engine::HttpRequest::Get(url, timeoutSeconds));
}

}  // namespace Tovarin
