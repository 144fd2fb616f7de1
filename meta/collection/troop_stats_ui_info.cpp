/*
 * Writes a stat's value into its text and does nothing when no text is set.
 */
#include "meta/collection/troop_stats_ui_info.h"

#include "engine/text/number_text.h"

namespace Tovarin {

void TroopStatsUIInfo::Setup(float value) {
    if (engine::Text* text = statValueText.get()) text->set_text(engine::FloatToString(value));
}

}  // namespace Tovarin
