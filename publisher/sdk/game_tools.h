#pragma once

#include <cstdint>
#include <string_view>

namespace Tovarin::Pelmar {

// Small platform helpers of the publisher's layer.
class GameTools {
  public:
    // Milliseconds from 1970-01-01 to the device's local time now (the local wall clock read as if UTC).
    static std::int64_t timeInMillis();
    // Shows the text as a long toast.
    static void AndroidToast(std::string_view text);
};

}  // namespace Tovarin::Pelmar
