#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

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
    Application::SetLauncher([&](const std::vector<std::string>&) { return ++launches > 0; });
    for (const char* url : {"", "-n", "--help", "a b", "a\nb", "a\tb", "a\x7f"})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(Application::IsOpenableURL("https://example.org/a-b?c=d"));
}

TEST(ApplicationOpenURL, SpawnTellsWhetherTheProgramRanWell) {
    EXPECT_TRUE(Application::SpawnAndReap({"true"}));
    EXPECT_FALSE(Application::SpawnAndReap({"false"}));
    EXPECT_FALSE(Application::SpawnAndReap({"tovarin-no-such-program"}));
    EXPECT_FALSE(Application::SpawnAndReap({}));
}

}  // namespace
}  // namespace engine
