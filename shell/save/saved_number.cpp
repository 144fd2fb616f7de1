/*
 * Vets numbers that come from a save file: a good value passes through silently, a bad one is
 * replaced and named in a warning, so loading can go on.
 */
#include "shell/save/saved_number.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/text/composite_format.h"

namespace Tovarin {

namespace {

std::string_view ShownName(std::string_view file) {
    if (!file.empty() && file.front() == '/') file.remove_prefix(1);
    return file;
}

}  // namespace

int CheckSavedNumber(std::string_view file, std::string_view field, int value, int low, int high) {
    if (value >= low && value <= high) return value;
    // With 0 .. 99, a value of -3 becomes 0 and 99 itself is accepted. Callers must pass low <=
    // high.
    const int kept = value < low ? low : high;
    engine::Log::Warning(std::string(ShownName(file)) + ": " + std::string(field) + " " +
                         std::to_string(value) + " out of range, set to " + std::to_string(kept));
    return kept;
}

float CheckSavedFinite(std::string_view file, std::string_view field, float value, float fallback) {
    // False for NaN as well as both infinities. The fallback is returned unchecked, so it must be
    // finite itself.
    if (std::isfinite(value)) return value;
    engine::Log::Warning(std::string(ShownName(file)) + ": " + std::string(field) + " " +
                         engine::Format("{0}", value) + " out of range, set to " +
                         engine::Format("{0}", fallback));
    return fallback;
}

}  // namespace Tovarin
