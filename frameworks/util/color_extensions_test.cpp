/*
 * Checks the colour helpers through their public functions, with a capturing log sink to tell a
 * parsed colour from the magenta fallback. The cases cover each accepted length, rejected texts,
 * the way back to text, and inversion. Parsed colours are compared as Color32, so each channel
 * must match to the byte.
 */
#include "frameworks/util/color_extensions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace Tovarin {
namespace {

using engine::Color;
using engine::Color32;

TEST(ColorExtensionsTest, HexParsesEveryHtmlForm) {
    struct Case {
        const char* text;
        Color32 color;
    };
    const Case cases[] = {
        {"FF8000", Color32(255, 128, 0, 255)},   // six digits without "#": opaque
        {"#ff8000", Color32(255, 128, 0, 255)},  // letter case does not matter
        {"#10203040", Color32(16, 32, 48, 64)},  // eight digits keep their alpha
        {"10203040", Color32(16, 32, 48, 64)},
        {"#F80", Color32(255, 136, 0, 255)},  // short forms repeat each digit
        {"#F808", Color32(255, 136, 0, 136)},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps one text's log entries from counting against the next.
        engine::CapturingLogSink sink;
        EXPECT_EQ(Color32(ColorExtensions::Hex(c.text)), c.color) << c.text;
        EXPECT_TRUE(sink.entries().empty()) << c.text;
    }
}

TEST(ColorExtensionsTest, BadHexLogsAndGivesMagenta) {
    // These fail by digit count (0, 5, 7 or 10) or by a character: "red" and "#FF 000" have
    // accepted lengths but hold a non-hex character.
    for (const char* text : {"", "#", "GG0000", "#12345", "#FF00000", "red", "#FF 000", "#FF0000FF00"}) {
        engine::CapturingLogSink sink;
        EXPECT_EQ(ColorExtensions::Hex(text), Color::magenta) << '"' << text << '"';
        EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), std::vector<std::string>{"Wrong HEX format"})
            << '"' << text << '"';
    }
}

TEST(ColorExtensionsTest, ColourToHexRoundTrips) {
    // 0.25 * 255 is 63.75, which is expected to round to 64, or 40 in hex.
    EXPECT_EQ(ColorExtensions::Hex(Color(1.0f, 0.5f, 0.0f, 0.25f)), "#FF800040");
    EXPECT_EQ(ColorExtensions::Hex(Color::clear), "#00000000");
    // 0x0C needs its leading zero to survive the trip through text.
    Color32 original(0xAB, 0x0C, 0xDE, 0x7F);
    EXPECT_EQ(Color32(ColorExtensions::Hex(ColorExtensions::Hex(Color(original)))), original);
}

TEST(ColorExtensionsTest, InvertMakesAlphaOpaque) {
    EXPECT_EQ(ColorExtensions::Invert(Color(1.0f, 0.25f, 0.0f, 0.3f)), Color(0.0f, 0.75f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace Tovarin
