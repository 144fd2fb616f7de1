/*
 * Drives the loader end to end against a local sheet service, with real cache files and a player
 * stepped frame by frame. The fixture writes the settings first, then a test arranges stored
 * versions and served sheets, creates the loader, calls LoadContent and steps until a log line or
 * file shows the end. Results are read from four places: the requests the service saw, the logged
 * reports, the raised events and the files on disk. The parameterized suites each cover one stage
 * of the download, and the last tests cover timeout, settings and lifecycle.
 */
#include "shell/levels/google_sheet_loader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "frameworks/testing/announcement_recorder.h"
#include "shell/levels/levels_test_fixture.h"

namespace Tovarin {
namespace {

using engine::LogLevel;
using LifetimeManagement::AnnouncementRecorder;
using LifetimeManagement::Lifetime;
using namespace levels_test;

const std::string kLevel1 = LevelSheet({{0, 0, "Swordsman-1"}, {0, 1, "Spearman-2"}});
const std::string kLevel2 = LevelSheet({{1, 3, "Archer-2"}});
const std::string kLevel3 = LevelSheet({{6, 6, "Hydra-5"}});
const std::string kOldLevel3 = LevelSheet({{3, 3, "Priest-1"}});
// Versions are compared as whole texts, so these two differ in one character and that is enough to
// count as a new version.
const std::string kVersion1 = "version\n1\n";
const std::string kVersion2 = "version\n2\n";
constexpr const char* kSuccess = "'Levels' Loaded successful";
constexpr const char* kFailure = "'Levels' Not Loaded";
constexpr const char* kStopped =
    "Levels download stopped at 'Level3'; the cached version is kept and the download is retried next run";

class GoogleSheetLoaderTest : public LevelsTest {
  protected:
    // The settings have to be on disk before CreateLoader, because Awake reads them while the
    // component is being added.
    GoogleSheetLoaderTest() { WriteResource("Settings/level_sheets.json", service.settingsJson()); }

    // The handler is attached before the caller can run LoadContent, so raised holds the index of
    // each announced sheet from the first one on.
    GoogleSheetLoader* CreateLoader() {
        auto* loader = engine::GameObject::Create("GoogleSheetLoader")->AddComponent<GoogleSheetLoader>();
        loader->LevelSheetLoaded.Add(
            [this](GoogleSheetLoader*, const LevelData& sheet) { raised.push_back(sheet.levelIndex); });
        return loader;
    }
    // Keeps only the lines that start with the quoted content name. "Levels data loading error"
    // and the "Levels download stopped" warning have no quote there and are left out, so tests can
    // compare the reports exactly.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& text : sink.Texts())
            if (text.starts_with("'Levels' ")) reports.push_back(text);
        return reports;
    }
    bool Logged(const std::string& text) const { return sink.Contains(text); }
    static std::vector<int> Indices(const GoogleSheetLoader& loader) {
        std::vector<int> indices;
        for (const auto& sheet : loader.loadedLevels) indices.push_back(sheet->levelIndex);
        return indices;
    }

    SheetService service;
    engine::CapturingLogSink sink;
    std::vector<int> raised;
};

// ---- the stored version decides whether anything is downloaded ----

struct VersionCase {
    const char* name;
    const char* cached;   // Levels/Version.txt, or null
    const char* builtIn;  // the resource SaveData/Levels/Version, or null
    // True when the version that counts, the cached one or else the built-in one, differs from the
    // online kVersion2.
    bool downloads;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages in place of the raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredVersionTest : public GoogleSheetLoaderTest, public ::testing::WithParamInterface<VersionCase> {};

// Level2 is not served, so a started download takes Level1, meets a 404 and ends there with the
// version stored.
TEST_P(StoredVersionTest, OnlyANewOnlineVersionStartsADownload) {
    const VersionCase& c = GetParam();
    if (c.cached) WriteCache("Version.txt", c.cached);
    if (c.builtIn) WriteResource("SaveData/Levels/Version.txt", c.builtIn);
    service.Set("Version", kVersion2);
    service.Set("Level1", kLevel1);

    GoogleSheetLoader* loader = CreateLoader();
    loader->LoadContent();
    // A report alone is not enough when a download is due: success is reported after Level1,
    // before Level2 is requested. Waiting for the 404 as well lets the run get past that last
    // request.
    ASSERT_TRUE(StepUntil(
        player, [&] { return !Reports().empty() && (!c.downloads || Logged("HTTP/1.1 404 Not Found")); }));

    // Both paths give exactly one report: an equal version reports success directly, and a
    // download reports once for Level1 and nothing for the missing Level2.
    EXPECT_EQ(Reports(), std::vector<std::string>{kSuccess});
    if (c.downloads) {
        EXPECT_EQ(service.requested(), (std::vector<std::string>{"Version", "Level1", "Level2"}));
        EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), kLevel1);
        EXPECT_EQ(ReadFile(CacheFile("Version.txt")), kVersion2);
    } else {
        EXPECT_EQ(service.requested(), std::vector<std::string>{"Version"});
        EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), "<none>");
    }
    // Holds on both paths: without a download the value was read in Awake, otherwise StoreVersion
    // copied it from loadingVersion.
    EXPECT_EQ(loader->loadedSheetVersion, kVersion2);
}

// In CacheWinsOverBuiltIn the built-in version equals the online one, yet the older cached text is
// the one compared, so a download starts.
INSTANTIATE_TEST_SUITE_P(Levels, StoredVersionTest,
                         ::testing::Values(VersionCase{"CachedSame", "version\n2\n", "version\n1\n", false},
                                           VersionCase{"BuiltInSameNoCache", nullptr, "version\n2\n", false},
                                           VersionCase{"CacheWinsOverBuiltIn", "version\n1\n", "version\n2\n",
                                                       true},
                                           VersionCase{"NoneStored", nullptr, nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a new version downloads from the current level until the first missing sheet ----

struct DownloadCase {
    const char* name;
    // A zero-based level index as saved, so 1 makes Level2 the first sheet requested.
    int savedLevel;
    // Includes the final request that gets the 404, so it is longer than downloaded by two: the
    // version sheet and the missing level.
    std::vector<std::string> requests;
    std::vector<int> downloaded;
};
void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

class NewVersionTest : public GoogleSheetLoaderTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(NewVersionTest, DownloadsFromTheCurrentLevelThenStoresTheVersion) {
    const DownloadCase& c = GetParam();
    // Saved before LoadContent, since DownloadLevels reads the level when it starts.
    WriteMainSave(c.savedLevel);
    WriteCache("Version.txt", kVersion1);
    service.Set("Version", kVersion2);
    const std::string sheets[] = {kLevel1, kLevel2, kLevel3};
    for (int i = 0; i < 3; ++i) service.Set("Level" + std::to_string(i + 1), sheets[i]);

    GoogleSheetLoader* loader = CreateLoader();
    loader->LoadContent();
    // Version.txt is written after the last level, so once it holds the new text the level files
    // and events below are complete.
    ASSERT_TRUE(StepUntil(player, [&] { return ReadFile(CacheFile("Version.txt")) == kVersion2; }));

    EXPECT_EQ(service.requested(), c.requests);
    // One success per downloaded sheet: the version sheet and the closing 404 add no report of
    // their own.
    EXPECT_EQ(Reports(), std::vector<std::string>(c.downloaded.size(), kSuccess));
    EXPECT_EQ(raised, c.downloaded);
    EXPECT_EQ(Indices(*loader), c.downloaded);
    for (int i = 0; i < 3; ++i) {
        const bool expected = std::find(c.downloaded.begin(), c.downloaded.end(), i) != c.downloaded.end();
        EXPECT_EQ(ReadFile(CacheFile("Level" + std::to_string(i + 1) + ".csv")),
                  expected ? sheets[i] : "<none>")
            << "level index " << i;
    }
    // The missing Level4 is logged as an error by DownloadSheet even though it is the normal end
    // of the levels.
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "HTTP/1.1 404 Not Found"));
    EXPECT_EQ(loader->loadedSheetVersion, kVersion2);
    EXPECT_EQ(loader->loadingVersion, kVersion2);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NewVersionTest,
    ::testing::Values(
        DownloadCase{"FirstLevel", 0, {"Version", "Level1", "Level2", "Level3", "Level4"}, {0, 1, 2}},
        DownloadCase{"SecondLevel", 1, {"Version", "Level2", "Level3", "Level4"}, {1, 2}},
        DownloadCase{
            "NegativeSavedLevel", -7, {"Version", "Level1", "Level2", "Level3", "Level4"}, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- an interrupted download keeps the old version ----

enum class Interruption { ServerError, ServiceGone, BrokenSheet, WriteFails };

struct InterruptionCase {
    const char* name;
    Interruption kind;
    // The expected text of Level3.csv after the run, showing whether the earlier file survived.
    std::string level3Afterwards;
};
void PrintTo(const InterruptionCase& c, std::ostream* os) {
    *os << c.name;
}

class InterruptedDownloadTest : public GoogleSheetLoaderTest,
                                public ::testing::WithParamInterface<InterruptionCase> {};

// Level3 has index 2 while the download starts at index 0, so each kind of failure takes the
// branch that logs kStopped and keeps the version, not the one that reports a failed load.
TEST_P(InterruptedDownloadTest, TheThirdSheetFailingKeepsTheOldVersionAndItsFile) {
    const InterruptionCase& c = GetParam();
    WriteCache("Version.txt", kVersion1);
    if (c.kind == Interruption::WriteFails)
        std::filesystem::create_directories(CacheFile("Level3.csv"));  // nothing can be renamed over it
    else
        WriteCache("Level3.csv", kOldLevel3);
    service.Set("Version", kVersion2);
    service.Set("Level1", kLevel1);
    service.Set("Level2", kLevel2);
    switch (c.kind) {
        case Interruption::ServerError:
            // A 503 lies outside 400 to 499, so it counts as Failed; a 404 here would end the
            // levels and store the new version.
            service.Set("Level3", SheetService::Reply{503, "busy", false});
            break;
        case Interruption::BrokenSheet:
            // The sheet is readable and not empty, but "two" is no number, so validation rejects
            // it before anything is written over the old file.
            service.Set("Level3", LevelSheet({{2, 2, "Archer-two"}}));
            break;
        default:
            // The remaining kinds serve a good sheet, because their failure comes from the stopped
            // service or the blocked file and not from the content.
            service.Set("Level3", kLevel3);
            break;
    }

    GoogleSheetLoader* loader = CreateLoader();
    if (c.kind == Interruption::ServiceGone)
        loader->LevelSheetLoaded.Add([this](GoogleSheetLoader*, const LevelData& sheet) {
            // Index 1 is Level2, and its event is raised after its file is stored but before
            // Level3 is requested, so the service is gone exactly for the third sheet.
            if (sheet.levelIndex == 1) service.Stop();
        });
    loader->LoadContent();
    ASSERT_TRUE(StepUntil(player, [&] { return Logged(kStopped); }));

    // No failure is reported, because the first sheet loaded; the interruption shows only in the
    // warning.
    EXPECT_EQ(Reports(), (std::vector<std::string>{kSuccess, kSuccess}));
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));
    // Sheets stored before the stop remain in the cache beside the old Version.txt, so the next
    // run finds a differing version and downloads again.
    EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), kLevel1);
    EXPECT_EQ(ReadFile(CacheFile("Level2.csv")), kLevel2);
    EXPECT_EQ(ReadFile(CacheFile("Level3.csv")), c.level3Afterwards);
    EXPECT_EQ(ReadFile(CacheFile("Version.txt")), kVersion1);
    EXPECT_EQ(loader->loadedSheetVersion, kVersion1);
    // The message gives each position one higher than the sheet builder does: the squad placed at
    // 2, 2 is reported as cell (3, 3).
    if (c.kind == Interruption::BrokenSheet) {
        EXPECT_TRUE(sink.Contains(LogLevel::Warning,
                                  "Level sheet 'Level3' is not usable: cell (3, 3) \"Archer-two\": "
                                  "the level must be a whole number from 1 to 100"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, InterruptedDownloadTest,
    ::testing::Values(InterruptionCase{"ServerError", Interruption::ServerError, kOldLevel3},
                      InterruptionCase{"ServiceGone", Interruption::ServiceGone, kOldLevel3},
                      InterruptionCase{"BrokenSheet", Interruption::BrokenSheet, kOldLevel3},
                      InterruptionCase{"WriteFails", Interruption::WriteFails, "<none>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the current level's sheet must load ----

struct CurrentSheetCase {
    const char* name;
    SheetService::Reply reply;
    // When false, Level1 is never set on the service and reply is ignored, which yields a 404.
    bool served;
};
void PrintTo(const CurrentSheetCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentSheetTest : public GoogleSheetLoaderTest,
                         public ::testing::WithParamInterface<CurrentSheetCase> {};

// Level1 is the first sheet requested, so any outcome but Loaded gives one failure report and ends
// the run. Level2 is served to prove that it is not requested after that.
TEST_P(CurrentSheetTest, AFailedCurrentSheetReportsFailureAndStoresNothing) {
    const CurrentSheetCase& c = GetParam();
    service.Set("Version", kVersion2);
    if (c.served) service.Set("Level1", c.reply);
    service.Set("Level2", kLevel2);

    GoogleSheetLoader* loader = CreateLoader();
    loader->LoadContent();
    ASSERT_TRUE(StepUntil(player, [&] { return !Reports().empty(); }));

    EXPECT_EQ(Reports(), std::vector<std::string>{kFailure});
    EXPECT_EQ(service.requested(), (std::vector<std::string>{"Version", "Level1"}));
    EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), "<none>");
    EXPECT_EQ(ReadFile(CacheFile("Version.txt")), "<none>");
    EXPECT_TRUE(loader->loadedLevels.empty());
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(loader->loadedSheetVersion.has_value());
}

// Empty and Missing both give the outcome that would end the levels normally further on, but at
// the first sheet they fail. ServerError carries a valid level as its body, so the status alone
// must reject it.
INSTANTIATE_TEST_SUITE_P(
    Levels, CurrentSheetTest,
    ::testing::Values(CurrentSheetCase{"Missing", {}, false},
                      CurrentSheetCase{"Empty", {200, "", false}, true},
                      CurrentSheetCase{"TooSmall", {200, "a,b,c,d,e,f,g,h\n1,Swordsman-1\n", false}, true},
                      CurrentSheetCase{"BadLevel", {200, LevelSheet({{0, 0, "Swordsman-x"}}), false}, true},
                      CurrentSheetCase{"ServerError", {500, kLevel1, false}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the version sheet ----

struct VersionFailureCase {
    const char* name;
    // Runs before the loader is created and may change the service or the files of the fixture,
    // including the settings that Awake reads.
    std::function<void(GoogleSheetLoaderTest&, SheetService&)> arrange;
    // Empty when the settings are refused, since the check comes before the HTTP request is made.
    std::vector<std::string> requests;
    const char* warning;  // or null
};
void PrintTo(const VersionFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionFailureTest : public GoogleSheetLoaderTest,
                           public ::testing::WithParamInterface<VersionFailureCase> {};

TEST_P(VersionFailureTest, NoVersionMeansALoadingErrorAndNothingElse) {
    const VersionFailureCase& c = GetParam();
    // Served so that the missing Level1.csv below shows that the download was not started, not
    // that the sheet was unavailable.
    service.Set("Level1", kLevel1);
    c.arrange(*this, service);

    GoogleSheetLoader* loader = CreateLoader();
    loader->LoadContent();
    ASSERT_TRUE(StepUntil(player, [&] { return !Reports().empty(); }));

    // The last error is compared, because a 404 for the version sheet logs its own error first.
    EXPECT_EQ(sink.Texts(LogLevel::Error).back(), "Levels data loading error");
    EXPECT_EQ(Reports(), std::vector<std::string>{kFailure});
    EXPECT_EQ(service.requested(), c.requests);
    if (c.warning) {
        EXPECT_TRUE(sink.Contains(LogLevel::Warning, c.warning)) << c.warning;
    }
    EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), "<none>");
    // loadingVersion is assigned only after the version sheet has loaded and differs, so it must
    // still be untouched.
    EXPECT_TRUE(loader->loadingVersion.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, VersionFailureTest,
    ::testing::Values(
        VersionFailureCase{"Missing", [](auto&, auto&) {}, {"Version"}, nullptr},
        VersionFailureCase{
            "Empty", [](auto&, SheetService& s) { s.Set("Version", ""); }, {"Version"}, nullptr},
        VersionFailureCase{"NotConfigured",
                           [](GoogleSheetLoaderTest& t, auto&) {
                               // Removes the file the fixture's constructor wrote; LoadSettings
                               // then finds no resource and returns empty texts without logging an
                               // error.
                               std::filesystem::remove(t.resourcesFolder / "Settings/level_sheets.json");
                           },
                           {},
                           "Level sheets: no usable service address or workbook id is set"},
        VersionFailureCase{"WorkbookIdWithAPath",
                           [](GoogleSheetLoaderTest& t, SheetService& s) {
                               // The "../" would lead the address out of the workbook path, so the
                               // id is refused and the service must see no request.
                               t.WriteResource("Settings/level_sheets.json",
                                               "{\"serviceAddress\": \"" + s.address() +
                                                   "\", \"sheetID\": \"../1aB-cD_eF\"}");
                           },
                           {},
                           "Level sheets: no usable service address or workbook id is set"}),
    [](const auto& info) { return std::string(info.param.name); });

// A timeout is neither Success nor ProtocolError, so the version sheet stays Loading, and
// CheckVersion still has to turn that into one failure report.
TEST_F(GoogleSheetLoaderTest, AStalledServiceTimesOutAndTheBootGoesOn) {
    service.Set("Version", SheetService::Reply{200, kVersion2, true});
    GoogleSheetLoader* loader = CreateLoader();
    // Set before LoadContent because the value is read when the request is made; the default of 20
    // seconds would slow the test.
    loader->requestTimeoutSeconds = 0.2;
    loader->LoadContent();
    ASSERT_TRUE(StepUntil(
        player, [&] { return !Reports().empty(); }, 0));
    EXPECT_EQ(Reports(), std::vector<std::string>{kFailure});
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Levels data loading error"));
}

// ---- settings, addresses, lifecycle ----

TEST_F(GoogleSheetLoaderTest, SettingsComeFromTheirResourceAndBuildTheSheetAddress) {
    struct Case {
        std::string json;
        std::string expectedUrl;  // of "Level3"; empty when the settings are refused
        std::string error;
    };
    const std::string postfix = "/gviz/tq?tqx=out:csv&headers=1&sheet=Level3";
    // The cases cover two trailing slashes cut to none, an absent id left empty, a key that
    // differs only in case, a number in place of a text, and an array as the whole document. The
    // array's error names no field, hence the two colons in a row.
    const Case cases[] = {
        {R"({"serviceAddress": "https://sheets.test//", "sheetID": "1aB-cD_eF"})",
         "https://sheets.test/spreadsheets/d/1aB-cD_eF" + postfix, ""},
        {R"({"serviceAddress": "https://sheets.test"})", "https://sheets.test/spreadsheets/d/" + postfix, ""},
        {R"({"serviceAddress": "https://sheets.test", "sheetId": "x"})", "",
         "Settings/level_sheets: sheetId: unknown field"},
        {R"({"serviceAddress": 7, "sheetID": "x"})", "",
         "Settings/level_sheets: serviceAddress: must be a text"},
        {R"([1, 2])", "", "Settings/level_sheets: : must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Clears the errors of the previous case, so the check for an empty error list sees only
        // this one.
        sink.Clear();
        WriteResource("Settings/level_sheets.json", c.json);
        ConfigServiceSettings settings = GoogleSheetLoader::LoadSettings();
        // Awake loads the same resource again, so a refused one is logged twice; the check below
        // therefore takes the last error and does not count them.
        GoogleSheetLoader* loader = CreateLoader();
        loader->Configure(settings);
        if (c.error.empty()) {
            EXPECT_EQ(loader->SheetURL("Level3"), c.expectedUrl);
            EXPECT_TRUE(sink.Texts(LogLevel::Error).empty());
        } else {
            // A refused document gives no partial settings: the id "x" is dropped along with the
            // bad field.
            EXPECT_EQ(settings.serviceAddress, "");
            EXPECT_EQ(settings.sheetID, "");
            EXPECT_EQ(sink.Texts(LogLevel::Error).back(), c.error);
        }
    }
}

TEST_F(GoogleSheetLoaderTest, TheLoaderIsAnnouncedWhenCreatedAndGoneWhenDestroyedAndSurvivesSceneLoads) {
    AnnouncementRecorder<GoogleSheetLoader> watcher;
    Lifetime::AddPerceiver<GoogleSheetLoader>(&watcher);
    GoogleSheetLoader* loader = CreateLoader();
    // No frame has been stepped yet, so the announcement must come from Awake during AddComponent.
    EXPECT_EQ(watcher.heard, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(loader->IsLifetimeInitialized());
    // DontDestroyOnLoad places the object in the persistent scene, which is what lets it outlive a
    // scene load.
    EXPECT_EQ(&loader->gameObject().scene(), &player.scenes().persistentScene());

    engine::Destroy(&loader->gameObject());
    // The step lets the destruction take effect before the announcements are compared.
    player.Step(1.0f / 60);
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"initialized", "disposed"}));
    // The watcher is a local object, so it has to be unregistered before it goes out of scope.
    Lifetime::RemovePerceiver<GoogleSheetLoader>(&watcher);
}

}  // namespace
}  // namespace Tovarin
