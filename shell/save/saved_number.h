#pragma once

#include <string_view>

namespace Tovarin {

// A number read from a save, brought into low .. high where the game uses it. A value outside is set to
// the nearest end and logged with the file and the field ("army.json: squads[12].level 120 out of range,
// set to 99"). `file` is the document's name in the data folder; a leading "/" is not shown.
int CheckSavedNumber(std::string_view file, std::string_view field, int value, int low, int high);

// A saved float that must be finite; an infinite or undefined one is logged and replaced by `fallback`.
float CheckSavedFinite(std::string_view file, std::string_view field, float value, float fallback);

}  // namespace Tovarin
