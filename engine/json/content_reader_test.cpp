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

}  // namespace
}  // namespace engine
