#include "engine/json/content_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(ContentReader, EveryUnreadableDocumentIsAContentErrorNamingTheSource) {
    // Syntax faults, and numbers beyond double's range, which the JSON library reports differently.
    const char* texts[] = {"", "{", R"({"price":})", R"({"price":1e999})", R"([-4444e1444444])"};
    ContentReader reader("cards.json");
    for (const char* text : texts) {
        try {
            reader.ParseDocument(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cards.json: not valid JSON (", 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(reader.ParseDocument(R"({"price":1e308})")["price"].get<double>(), 1e308);
}

// A whole number above the signed 64-bit range is refused, not read back wrapped into the range.
TEST(ContentReader, AWholeNumberBeyondTheSignedRangeIsRefused) {
    ContentReader reader("cards.json");
    for (const char* text : {"18446744073709551615", "9223372036854775808", "18446744073709551617"}) {
        const nlohmann::json value = reader.ParseDocument(text);
        EXPECT_THROW(reader.Integer(value, "price", -5, 100), ContentError) << text;
    }
    EXPECT_EQ(reader.Integer(reader.ParseDocument("100"), "price", -5, 100), 100);
    EXPECT_EQ(reader.Integer(reader.ParseDocument("-5"), "price", -5, 100), -5);
}

}  // namespace
}  // namespace engine
