/*
 * Checks the request address, the offline start and the online fetch without a network or a real
 * clock. The fixture gives each test its own player, a listener for the loader's announcements and
 * a fake fetcher. A test starts a routine, finishes the fake request by hand and steps the player
 * so that the waiting routine can go on. Where a log sink is created matters: it decides whether
 * the message from the loader's Start is among the captured lines.
 */
#include "shell/config/config_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/testing/announcement_recorder.h"
#include "shell/config/register_config_lifetime_types.h"

namespace Tovarin {
namespace {

using engine::LogLevel;
using LifetimeManagement::AnnouncementRecorder;
using LifetimeManagement::Lifetime;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kAddress = "https://sheets.example";
// Holds both marks an id may contain, "-" and "_".
constexpr const char* kWorkbook = "1AbC-d_E";

// A request whose outcome the test decides. It stays unfinished until Succeed or Fail is called,
// so a routine waiting on it can be held for as many frames as a test needs.
class FakeRequest : public ISheetRequest {
  public:
    std::string url;
    double timeoutSeconds = 0;
    bool done = false;
    bool ok = false;
    std::string body, failure;

    bool isDone() const override { return done; }
    bool succeeded() const override { return done && ok; }
    const std::string& text() const override { return body; }
    const std::string& error() const override { return failure; }

    void Succeed(std::string csv) {
        done = ok = true;
        body = std::move(csv);
    }
    void Fail(std::string why) {
        // Leaves ok false, so the request reads as finished but not succeeded.
        done = true;
        failure = std::move(why);
    }
};

// Hands out unfinished requests and keeps a share of each, so the test can complete the same
// object the loader is waiting on. The list follows the order of the calls.
class FakeFetcher : public ISheetFetcher {
  public:
    std::vector<std::shared_ptr<FakeRequest>> requests;
    std::shared_ptr<ISheetRequest> Get(const std::string& url, double timeoutSeconds) override {
        auto request = std::make_shared<FakeRequest>();
        request->url = url;
        request->timeoutSeconds = timeoutSeconds;
        requests.push_back(request);
        return request;
    }
};

// Stands in for the loading scene. The loader looks it up by the ILoadingLockHost type, so it has
// to be a component in the player before the online start runs.
class FakeLoadingScene : public engine::Behaviour, public ILoadingLockHost {
  public:
    // Adds and removes share one list, so their order and pairing can be compared in one go.
    std::vector<std::string> calls;
    void AddLocker(engine::Object* locker) override { calls.push_back("add " + NameOf(locker)); }
    void RemoveLocker(engine::Object* locker) override { calls.push_back("remove " + NameOf(locker)); }

  private:
    static std::string NameOf(engine::Object* locker) {
        // The locker arrives as a plain object; a null or anything that is not a component is
        // written as "?".
        auto* component = dynamic_cast<engine::Component*>(locker);
        return component ? component->name() : "?";
    }
};

// Declares the player first so that it is destroyed last, after the watcher and the fixture's
// share of the fetcher.
class ConfigLoaderTest : public ::testing::Test {
  protected:
    ConfigLoaderTest() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterConfigLifetimeTypes();
        Lifetime::AddPerceiver<ConfigLoader>(&watcher);
    }
    // The destructor body runs before any member goes, so nothing announced while the player is
    // torn down can reach a dead watcher.
    ~ConfigLoaderTest() override { Lifetime::RemovePerceiver<ConfigLoader>(&watcher); }

    ConfigLoader* CreateLoader(const char* name = "ConfigLoader") {
        auto* loader = engine::GameObject::Create(name)->AddComponent<ConfigLoader>();
        // Replaces the default HTTP fetcher; this must happen before the first LoadConfig, which
        // asks the fetcher at once.
        loader->fetcher = fetcher;
        return loader;
    }
    // Spells the address out apart from the code under test. The sheet name is not escaped here,
    // so pass only names that need no escaping.
    std::string SheetURL(const std::string& sheet) const {
        return std::string(kAddress) + "/spreadsheets/d/" + kWorkbook +
               "/gviz/tq?usp=sharing&tqx=out:csv&sheet=" + sheet;
    }

    engine::Player player;
    AnnouncementRecorder<ConfigLoader> watcher;
    std::shared_ptr<FakeFetcher> fetcher = std::make_shared<FakeFetcher>();
};

TEST(ConfigTables, TheRequestURLIsBuiltFromTheSettings) {
    AppConfig table(ConfigServiceSettings{kAddress, kWorkbook});
    EXPECT_EQ(table.sheet, "RateUs");
    EXPECT_EQ(table.URL(),
              "https://sheets.example/spreadsheets/d/1AbC-d_E/gviz/tq?usp=sharing&tqx=out:csv&sheet=RateUs");
    EXPECT_TRUE(table.IsFetchable());
    // The trailing slash must not lead to a double slash before "spreadsheets".
    table.serviceAddress = "https://sheets.example/";
    table.sheet = "App & Ads";  // a sheet name stays one query value
    EXPECT_EQ(table.URL(),
              "https://sheets.example/spreadsheets/d/1AbC-d_E/gviz/"
              "tq?usp=sharing&tqx=out:csv&sheet=App%20%26%20Ads");

    // Each refused row breaks one rule: no scheme, a scheme other than http(s), an empty id, and
    // ids with a character that is not allowed. "../x" fails on its first dot, although a dot may
    // stand unescaped in a sheet name.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {kAddress, kWorkbook, true}, {"http://127.0.0.1:8080", "abc", true},
        {"", kWorkbook, false},      {"ftp://sheets.example", "x", false},
        {kAddress, "", false},       {kAddress, "../x", false},
        {kAddress, "a?b", false},
    };
    for (const auto& [address, id, fetchable] : cases)
        EXPECT_EQ(RateUsConfig(ConfigServiceSettings{address, id}).IsFetchable(), fetchable)
            << address << ' ' << id;
    EXPECT_FALSE(RateUsConfig().IsFetchable());  // nothing built in
}

TEST_F(ConfigLoaderTest, StartMarksTheConfigurationLoadedWithoutFetching) {
    engine::CapturingLogSink sink;
    ConfigLoader* loader = CreateLoader();
    loader->Configure({kAddress, kWorkbook});
    // Creating and configuring the loader is not enough; the flag changes only when the step below
    // runs Start.
    EXPECT_FALSE(ConfigLoader::ConfigLoaded());
    EXPECT_FALSE(loader->IsLifetimeInitialized());
    player.Step(kFrame);

    EXPECT_TRUE(ConfigLoader::ConfigLoaded());
    EXPECT_TRUE(loader->IsLifetimeInitialized());
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Cant load online configs, use ofline configs"}));
    EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fetcher->requests.empty());
    EXPECT_TRUE(loader->appConfig.configs.empty());
    EXPECT_TRUE(loader->rateUsConfig.configs.empty());
    EXPECT_TRUE(watcher.heard.empty());  // the offline path is not announced
    EXPECT_EQ(ConfigLoader::Instance(), loader);
    // Being in the persistent scene is what carries the loader through a scene load.
    EXPECT_EQ(&loader->gameObject().scene(), &player.scenes().persistentScene());
}

TEST_F(ConfigLoaderTest, ALaterCopyDestroysItsOwnObject) {
    engine::CapturingLogSink sink;
    ConfigLoader* first = CreateLoader();
    // A Ref reads as false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<ConfigLoader> second = CreateLoader("Copy");
    player.StepFrames(2, kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(ConfigLoader::Instance(), first);
    // A single message shows that the copy did not take the offline step as well.
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Cant load online configs, use ofline configs"}));

    // The builder adds nothing, so a loader found after the load can only be the first one.
    player.scenes().RegisterBuilder("Main", [](engine::Scene&) {});
    player.scenes().LoadScene("Main");  // the loader lives on
    player.Step(kFrame);
    EXPECT_EQ(ConfigLoader::Instance(), first);
}

// The offline start leaves announced_ false, so OnDestroy has to skip the disposal message.
TEST_F(ConfigLoaderTest, DestroyingTheLoaderIsQuietWhenItWasNeverAnnounced) {
    engine::CapturingLogSink sink;
    engine::Ref<ConfigLoader> loader = CreateLoader();
    player.Step(kFrame);
    engine::Destroy(&loader->gameObject());
    player.Step(kFrame);
    EXPECT_FALSE(loader);
    EXPECT_EQ(sink.Count(LogLevel::Exception), 0u);
    EXPECT_TRUE(watcher.heard.empty());
    // Neither the registry nor the search by type may still offer the destroyed loader.
    EXPECT_EQ(ConfigLoader::Instance(), nullptr);
}

TEST_F(ConfigLoaderTest, LoadConfigReadsTheSheetWithAThreeSecondTimeOut) {
    ConfigLoader* loader = CreateLoader();
    loader->Configure({kAddress, kWorkbook});
    loader->appConfig.sheet = "App";
    // Lets Start log its offline message before the sink exists; otherwise the check for an empty
    // log below would fail.
    player.Step(kFrame);
    engine::CapturingLogSink sink;
    loader->StartRoutine(loader->LoadConfig(&loader->appConfig));
    // The routine runs up to its first wait inside StartRoutine, so the request is there before
    // any step.
    ASSERT_EQ(fetcher->requests.size(), 1u);
    EXPECT_EQ(fetcher->requests[0]->url, SheetURL("App"));
    EXPECT_EQ(fetcher->requests[0]->timeoutSeconds, 3.0);
    // A frame passes with the request still open, and the table must not count as loaded.
    player.Step(kFrame);
    EXPECT_FALSE(loader->appConfig.isLoaded);

    // The last line has no second cell, and its MinLevelToShow is expected to be 7. The final line
    // feed leaves a blank line that adds no record, hence two records.
    fetcher->requests[0]->Succeed("adsDelay,minLevelToShow\n120,9\n30.5,\n");
    player.Step(kFrame);
    ASSERT_TRUE(loader->appConfig.isLoaded);
    ASSERT_EQ(loader->appConfig.configs.size(), 2u);
    EXPECT_EQ(loader->appConfig.configs[0].AdsDelay, 120.0f);
    EXPECT_EQ(loader->appConfig.configs[0].MinLevelToShow, 9);
    EXPECT_EQ(loader->appConfig.configs[1].AdsDelay, 30.5f);
    EXPECT_EQ(loader->appConfig.configs[1].MinLevelToShow, 7);
    EXPECT_TRUE(sink.entries().empty());

    loader->StartRoutine(loader->LoadConfig(&loader->appConfig));  // loaded: nothing to do
    EXPECT_EQ(fetcher->requests.size(), 1u);
}

TEST_F(ConfigLoaderTest, AFailedFetchLogsTheRequestAndFallsBackOffline) {
    ConfigLoader* loader = CreateLoader();
    loader->Configure({kAddress, kWorkbook});
    // Created before the first step, so here the message from Start is captured too.
    engine::CapturingLogSink sink;
    loader->StartRoutine(loader->LoadConfig(&loader->rateUsConfig));
    fetcher->requests.at(0)->Fail("Timeout was reached");
    player.Step(kFrame);  // Start runs too, before the routine step
    // Staying unloaded allows another try, even though the configuration as a whole counts as
    // loaded.
    EXPECT_FALSE(loader->rateUsConfig.isLoaded);
    EXPECT_TRUE(ConfigLoader::ConfigLoaded());
    // The first line comes from Start; the failed fetch adds the other two, its request error and
    // then the offline message.
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{"Cant load online configs, use ofline configs",
                                        "error request [" + SheetURL("RateUs") + ", Timeout was reached]",
                                        "Cant load online configs, use ofline configs"}));
}

// Configure is not called, so address and id are empty. LoadConfig builds the address only for the
// log, where the missing id shows as "/d//", and ends before it asks the fetcher, all within
// StartRoutine.
TEST_F(ConfigLoaderTest, WithoutSettingsNothingIsFetched) {
    ConfigLoader* loader = CreateLoader();
    player.Step(kFrame);
    engine::CapturingLogSink sink;
    loader->StartRoutine(loader->LoadConfig(&loader->appConfig));
    EXPECT_TRUE(fetcher->requests.empty());
    EXPECT_EQ(
        sink.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "error request [/spreadsheets/d//gviz/tq?usp=sharing&tqx=out:csv&sheet=RateUs, no usable service "
            "address or workbook id]",
            "Cant load online configs, use ofline configs"}));
}

TEST_F(ConfigLoaderTest, TheOnlineStartAnnouncesTheLoaderOnceATableIsLoaded) {
    auto* boot = engine::GameObject::Create("LoadingScene")->AddComponent<FakeLoadingScene>();
    ConfigLoader* loader = CreateLoader();
    loader->Configure({kAddress, kWorkbook});
    // Gets Start out of the way, so that it cannot set the loaded flag again during the online
    // run.
    player.Step(kFrame);
    ConfigLoader::SetConfigLoaded(false);  // as if the offline start had not run

    engine::CapturingLogSink sink;
    loader->StartRoutine(loader->LoadOnlineConfigs());
    ASSERT_EQ(fetcher->requests.size(), 2u);  // rate-us first, then the app table
    EXPECT_EQ(boot->calls, (std::vector<std::string>{"add ConfigLoader"}));
    // With both requests open the online start keeps waiting, and the flag stays false however
    // many frames pass.
    player.StepFrames(3, kFrame);
    EXPECT_FALSE(ConfigLoader::ConfigLoaded());

    // Finishes only the app table, while the rate-us request stays open.
    fetcher->requests[1]->Succeed("adsDelay,minLevelToShow\n60,3\n");
    // Leaves frames for the fetch to store its records and for the waiting online start to notice
    // them.
    player.StepFrames(2, kFrame);
    EXPECT_TRUE(ConfigLoader::ConfigLoaded());
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"initialized"}));
    EXPECT_EQ(boot->calls, (std::vector<std::string>{"add ConfigLoader", "remove ConfigLoader"}));
    EXPECT_EQ(loader->appConfig.configs.at(0).MinLevelToShow, 3);

    // The late table still fills in after the online start has ended, and the loader is not
    // announced a second time.
    fetcher->requests[0]->Succeed("showDelaySeconds,minLevelToShow\n600,2\n");
    player.Step(kFrame);
    EXPECT_EQ(loader->rateUsConfig.configs.at(0).showDelaySeconds, 600);
    EXPECT_EQ(watcher.heard.size(), 1u);
    EXPECT_TRUE(sink.entries().empty());

    // This loader was announced, so its destruction must be heard as one disposal.
    engine::Destroy(&loader->gameObject());
    player.Step(kFrame);
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"initialized", "disposed"}));
}

TEST_F(ConfigLoaderTest, TheOnlineStartReleasesTheLockerWhenBothFetchesFail) {
    auto* boot = engine::GameObject::Create("LoadingScene")->AddComponent<FakeLoadingScene>();
    ConfigLoader* loader = CreateLoader();
    loader->Configure({kAddress, kWorkbook});
    player.Step(kFrame);
    engine::CapturingLogSink sink;
    loader->StartRoutine(loader->LoadOnlineConfigs());
    // Both requests fail before the next step, so the wait can end only through pendingFetches_
    // falling to zero.
    for (auto& request : fetcher->requests) request->Fail("Could not connect");
    player.StepFrames(2, kFrame);
    EXPECT_EQ(boot->calls, (std::vector<std::string>{"add ConfigLoader", "remove ConfigLoader"}));
    // The failures set the loaded flag through the offline step, but without a loaded table the
    // loader is not announced.
    EXPECT_TRUE(watcher.heard.empty());
    // Two fetches with two errors each: the request that failed and the offline message.
    EXPECT_EQ(sink.Count(LogLevel::Error), 4u);
}

}  // namespace
}  // namespace Tovarin
