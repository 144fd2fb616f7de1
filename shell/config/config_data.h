#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/config/base_csv_data.h"
#include "shell/config/config_service_settings.h"

namespace Tovarin {

template <class T>
concept CsvDataRecord = std::is_base_of_v<BaseCsvData, T> && std::constructible_from<T, const CsvRecord&>;

namespace config_detail {
// The request address of one sheet; the sheet name is percent-encoded as a query value.
std::string SheetURL(std::string_view serviceAddress, std::string_view sheetID, std::string_view sheet);
// True when the address is http(s) and the id is letters, digits, "-" and "_".
bool IsFetchable(std::string_view serviceAddress, std::string_view sheetID);
}  // namespace config_detail

// One online table: which workbook and sheet, whether it has been read, and its records in sheet order.
template <CsvDataRecord T>
class ConfigData {
  public:
    ConfigData() = default;
    explicit ConfigData(const ConfigServiceSettings& settings)
        : serviceAddress(settings.serviceAddress), sheetID(settings.sheetID) {}

    std::string serviceAddress;
    std::string sheetID;
    std::string sheet = "RateUs";
    bool isLoaded = false;
    std::vector<T> configs;

    // address + "/spreadsheets/d/" + sheetID + "/gviz/tq?usp=sharing&tqx=out:csv&sheet=" + sheet
    std::string URL() const { return config_detail::SheetURL(serviceAddress, sheetID, sheet); }
    bool IsFetchable() const { return config_detail::IsFetchable(serviceAddress, sheetID); }
};

}  // namespace Tovarin
