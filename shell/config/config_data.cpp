/*
 * Builds the CSV request address of a sheet and decides whether an address and a workbook id are
 * fit to be fetched. The sheet name is escaped on its way into the address, but the id goes in as
 * it is. SheetURL checks nothing, so ask IsFetchable before sending a request.
 */
#include "shell/config/config_data.h"

namespace Tovarin::config_detail {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string EncodeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that the shift below gives an index from 0 to 15; "&" (0x26)
    // becomes "%26".
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::string SheetURL(std::string_view serviceAddress, std::string_view sheetID, std::string_view sheet) {
    while (!serviceAddress.empty() && serviceAddress.back() == '/') serviceAddress.remove_suffix(1);
    return std::string(serviceAddress) + "/spreadsheets/d/" + std::string(sheetID) +
           "/gviz/tq?usp=sharing&tqx=out:csv&sheet=" + EncodeQueryValue(sheet);
}

bool IsFetchable(std::string_view serviceAddress, std::string_view sheetID) {
    if (!serviceAddress.starts_with("https://") && !serviceAddress.starts_with("http://")) return false;
    if (sheetID.empty()) return false;
    for (unsigned char c : sheetID)
        if (!IsUnreserved(c) || c == '.' || c == '~') return false;
    return true;
}

}  // namespace Tovarin::config_detail
