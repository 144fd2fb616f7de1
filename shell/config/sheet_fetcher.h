#pragma once

#include <memory>
#include <string>

namespace Tovarin {

// One GET of a spreadsheet sheet as CSV, completed on a frame boundary.
class ISheetRequest {
  public:
    virtual ~ISheetRequest() = default;
    virtual bool isDone() const = 0;
    // Done with a reply the caller can use.
    virtual bool succeeded() const = 0;
    virtual const std::string& text() const = 0;
    // Why it failed; empty on success.
    virtual const std::string& error() const = 0;
};

// Starts sheet requests; the game uses HttpSheetFetcher, tests a stand-in.
class ISheetFetcher {
  public:
    virtual ~ISheetFetcher() = default;
    virtual std::shared_ptr<ISheetRequest> Get(const std::string& url, double timeoutSeconds) = 0;
};

// Sheet requests over the platform's HTTP client.
class HttpSheetFetcher final : public ISheetFetcher {
  public:
    std::shared_ptr<ISheetRequest> Get(const std::string& url, double timeoutSeconds) override;
};

}  // namespace Tovarin
