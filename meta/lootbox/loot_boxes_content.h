#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/text/time_span.h"
#include "meta/cards/card_type.h"

namespace Tovarin {

class LootBox;

// The two box buttons of the home screen as authored (content/shop/boxes.json). Checked at load; the first
// fault throws engine::ContentError naming the file and field.
//
// {"troopBox": {box}, "heroBox": {box}}, each box:
// {"boxName": "TroopBox",               // stored-setting suffix and localization prefix; the two differ
//  "openDelay": [hours, minutes, seconds],  // whole numbers; hours 0 .. 23, minutes and seconds 0 .. 59
//  "vipOpenDelayModifier": 0.7,         // above 0, at most 1
//  "icon": "Icon_TroopBox", "available": "Box_Open", "waiting": "Box_Closed"}   // sprite names
//
// The delay D and D x vipOpenDelayModifier must each be at least 1 hour and under 24 hours: the gem price
// is a fraction of the delay's hours component, which is 0 under an hour and for whole days, and the
// countdown shows no days.
struct LootBoxesContent {
    static constexpr const char* kFile = "boxes.json";

    struct Box {
        std::string boxName;
        CardType cardType = CardType::Troops;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        float vipOpenDelayModifier = 0.7f;
        std::string icon;
        std::string available;
        std::string waiting;

        engine::TimeSpan Delay() const { return engine::TimeSpan(hours, minutes, seconds); }
        // Names, delay, modifier and pictures onto a box button.
        void ApplyTo(LootBox& box) const;
    };

    Box troopBox;
    Box heroBox;

    static std::filesystem::path DefaultFile();
    static LootBoxesContent LoadDefault();
    // `source` names the text in errors.
    static LootBoxesContent Parse(std::string_view text, const std::string& source);
};

}  // namespace Tovarin
