#include "frameworks/util/format_int.h"

#include "engine/text/number_text.h"

namespace Tovarin {

std::string FormatInt::GetPostfix(int value) {
    if (value == 0) return "0";
    if (value < 1000) return std::to_string(value) + " " + std::string(kiloFormat[0]);

    std::size_t step = value < 1000000 ? 1 : 2;
    float divisor = step == 1 ? 1000.0f : 1000000.0f;
    // Every step in single precision: the last digit shown depends on it (999999 gives "999.99").
    float quotient = static_cast<float>(value) / divisor;
    float hundredths = quotient * 100.0f;
    float truncated = static_cast<float>(static_cast<int>(hundredths)) / 100.0f;
    return engine::FormatFloat(truncated, "0.00") + " " + std::string(kiloFormat[step]);
}

}  // namespace Tovarin
