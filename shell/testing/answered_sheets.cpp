/*
 * Answers the config loader's sheet requests from a map in memory, so an online load runs without
 * a network. Get builds a request that is already finished, and StartOnlineConfigs fills the map
 * and hands over the fetcher before it starts the load routine that will use it.
 */
#include "shell/testing/answered_sheets.h"

namespace Tovarin::testing {

namespace {

class AnsweredRequest : public ISheetRequest {
  public:
    AnsweredRequest(bool ok, std::string text) : ok_(ok), text_(std::move(text)) {
        if (!ok_) error_ = "no such sheet";
    }
    bool isDone() const override { return true; }
    bool succeeded() const override { return ok_; }
    const std::string& text() const override { return text_; }
    const std::string& error() const override { return error_; }

  private:
    bool ok_;
    std::string text_;
    std::string error_;
};

}  // namespace

std::shared_ptr<ISheetRequest> AnsweredSheets::Get(const std::string& url, double) {
    // Six is the length of "sheet=", so "...&sheet=Rates" gives "Rates". An address without that
    // part is looked up under an empty name.
    const size_t at = url.rfind("sheet=");
    const std::string sheet = at == std::string::npos ? std::string() : url.substr(at + 6);
    auto found = csvBySheet.find(sheet);
    if (found == csvBySheet.end()) return std::make_shared<AnsweredRequest>(false, "");
    return std::make_shared<AnsweredRequest>(true, found->second);
}

void StartOnlineConfigs(ConfigLoader& loader, const std::string& rateUsCsv) {
    auto sheets = std::make_shared<AnsweredSheets>();
    sheets->csvBySheet[loader.rateUsConfig.sheet] = rateUsCsv;
    loader.fetcher = sheets;
    loader.Configure({"https://sheets.example", "workbook"});
    loader.StartRoutine(loader.LoadOnlineConfigs());
}

}  // namespace Tovarin::testing
