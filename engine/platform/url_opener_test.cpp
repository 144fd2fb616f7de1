/*
 * Checks what reaches the launcher and what is refused before it, using lambdas in place of the
 * real opener. The last test starts real processes through SpawnDetached.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/testing/temp_folder.h"

#include "engine/time/player.h"

namespace engine {
namespace {

TEST(ApplicationOpenURL, TheAddressIsTheOpenersOnlyArgument) {
    Player player{PlayerOptions{}};
    std::vector<std::vector<std::string>> started;
    Application::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    // Shell syntax stays plain text: nothing reads it as a command.
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.x;$(rm${IFS}-rf)&y=`z`"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0],
              (std::vector<std::string>{"xdg-open", "market://details?id=com.x;$(rm${IFS}-rf)&y=`z`"}));
}

TEST(ApplicationOpenURL, UnusableAddressesStartNothing) {
    Player player{PlayerOptions{}};
    int launches = 0;
    // This launcher reports success, so a false from OpenURL below can only come from the address
    // check.
    Application::SetLauncher([&](const std::vector<std::string>&) { return ++launches > 0; });
    for (const char* url : {"", "-n", "--help", "a b", "a\nb", "a\tb", "a\x7f"})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(Application::IsOpenableURL("https://example.org/a-b?c=d"));
}

TEST(ApplicationOpenURL, SpawnTellsWhetherTheProgramStartedWithoutWaitingForIt) {
    const engine::TempFolder folder{"tovarin-spawn"};
    const std::string mark = folder.string() + "/started";
    EXPECT_TRUE(Application::SpawnDetached({"touch", mark}));
    // The program runs on its own; it leaves its mark soon after.
    for (int i = 0; i < 200 && !std::filesystem::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(mark));
    // The failed exec sends its error number through the pipe, which makes the result false. The
    // empty list below is turned down before any fork.
    EXPECT_FALSE(Application::SpawnDetached({"tovarin-no-such-program"}));
    EXPECT_FALSE(Application::SpawnDetached({}));
}

}  // namespace
}  // namespace engine
