/*
 * Checks ParseAppOptions through a small helper that builds an argv from strings. The tests cover
 * values that are read, defaults that stay when an option is absent, and input that must be
 * refused with a message.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovarin {
namespace {

// Takes args by value because argv needs writable char pointers; the copies live until the parser
// returns. No null pointer ends the array, so the parser must rely on argc alone.
bool Parse(std::vector<std::string> args, AppOptions& out, std::string& error) {
    std::vector<char*> argv;
    static char prog[] = "tovarin";
    argv.push_back(prog);
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(AppOptions, ReadsFramesFpsAndData) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "30", "--fps", "30", "--data", "/tmp/x"}, o, error)) << error;
    EXPECT_EQ(o.frames, 30);
    EXPECT_FLOAT_EQ(o.fps, 30);
    EXPECT_EQ(o.dataPath, "/tmp/x");
}

TEST(AppOptions, ReadsBattlesAndSeed) {
    AppOptions o;
    std::string error;
    // The seed is 2^64-1, the largest value the field can hold, so a signed or narrower parse
    // would fail here.
    ASSERT_TRUE(Parse({"--battles", "5", "--seed", "18446744073709551615"}, o, error)) << error;
    EXPECT_EQ(o.battles, 5);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seedGiven);
}

TEST(AppOptions, VerboseIsOffUnlessAsked) {
    AppOptions quiet;
    AppOptions loud;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "30"}, quiet, error)) << error;
    ASSERT_TRUE(Parse({"--verbose", "--frames", "30"}, loud, error)) << error;
    EXPECT_FALSE(quiet.verbose);
    EXPECT_TRUE(loud.verbose);
    EXPECT_EQ(loud.frames, 30);
}

TEST(AppOptions, TheWindowIsKeptOutByHeadlessAndItsScreenshotsGoToTheFolderGiven) {
    AppOptions plain;
    AppOptions window;
    std::string error;
    ASSERT_TRUE(Parse({}, plain, error)) << error;
    ASSERT_TRUE(Parse({"--headless", "--screenshot-dir", "/tmp/shots", "--frames", "9"}, window, error))
        << error;
    EXPECT_FALSE(plain.headless);
    EXPECT_FALSE(plain.framesGiven);
    EXPECT_EQ(plain.screenshotDir, "");
    EXPECT_TRUE(window.headless);
    EXPECT_TRUE(window.framesGiven);
    EXPECT_EQ(window.screenshotDir, "/tmp/shots");
}

TEST(AppOptions, RefusesBadValues) {
    // The cases fail at different points: "nan" parses but is not finite, "-3" is no unsigned
    // number, and the lone "--frames" and "--screenshot-dir" lack a value.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "-1"},         {"--frames", "ten"}, {"--fps", "0"},
        {"--fps", "nan"},           {"--frames"},        {"--what"},
        {"--time-sources", "moon"}, {"--battles", "0"},  {"--battles", "x"},
        {"--seed", "-3"},           {"--screenshot-dir"}};
    for (const auto& args : bad) {
        // Fresh objects per case, so a message left by one case cannot satisfy the check for the
        // next.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace Tovarin
