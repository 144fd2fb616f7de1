#pragma once

#include <map>
#include <memory>
#include <string>

#include "shell/config/config_loader.h"
#include "shell/config/sheet_fetcher.h"

namespace Tovarin::testing {

// Answers every sheet request at once: with the CSV given for the sheet named at the end of the address,
// else with a failure.
class AnsweredSheets : public ISheetFetcher {
  public:
    std::map<std::string, std::string> csvBySheet;
    std::shared_ptr<ISheetRequest> Get(const std::string& url, double timeoutSeconds) override;
};

// Points the loader at a workbook answered with `rateUsCsv` for the rate-us sheet and starts the online
// load, so the loader is announced with that table after a frame or two.
void StartOnlineConfigs(ConfigLoader& loader, const std::string& rateUsCsv);

}  // namespace Tovarin::testing
