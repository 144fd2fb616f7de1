/*
 * Pins what SaveManager puts on disk, what it reads back and what it does when a file is missing,
 * damaged or cannot be written. The fixed documents run through a SaveManager component that reads
 * them while it is being added and holds the records. Fake wallets, fields and inventories supply
 * the live values for saving. Named saves go through the static templates with small owner classes
 * and need no component. The data path and resource root are static engine state, so each fixture
 * points them at its own temporary folders before anything loads and resets them afterwards.
 */
#include "shell/save/save_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/text/date_time.h"
#include "engine/time/player.h"
#include "shell/save/save_writes.h"

namespace Tovarin {
namespace {

using engine::LogLevel;
using Squad = SaveManager::SquadData;

std::string Read(const std::string& path) {
    return engine::File::ReadAllText(path).value_or("<none>");
}

// Builds the inside of a JSON array, without brackets. The comma goes before each entry but the
// first, so EmptyCells(2) has one comma and EmptyCells(0) is empty; the caller adds the commas
// that join it to its neighbours.
std::string EmptyCells(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"name":"","level":-1})";
    return text;
}

// Must match the shipped "SaveData/main" resource byte for byte, with the keys in the order of
// MainData::fields. A change to the starting wallet has to be made here as well.
constexpr const char* kDefaultMain =
    R"({"softCoin":1000,"hardCoin":50,"doubleCoin":0,"flagPosition":{"x":0.0,"y":0.0,"z":0.0},)"
    R"("simpleBoxCount":0,"heroBoxCount":1,"currentLevel":0,"cardsBoughtCount":0,"firstPurchase":false})";

// Every value differs from the new-game default except the box count of 1, so a saved document
// cannot be mistaken for the default. The wallet has no bought-card count; that one comes from an
// ICardCounter.
class FakeWallet : public IMainDataSource {
  public:
    int SoftCoinValue() const override { return 1250; }
    int HardCoinValue() const override { return 37; }
    int DoubleCoin() const override { return 2; }
    int SimpleBoxCount() const override { return 3; }
    int HeroBoxCount() const override { return 1; }
    // 1.5 and -0.1 check number text as well: -0.1f has no exact binary form, yet must be written
    // as -0.1.
    engine::Vector3 FlagPosition() const override { return {1.5f, 0.0f, -0.1f}; }
    int CurrentLevel() const override { return 8; }
    bool FirstPurchase() const override { return true; }
};

// A Behaviour, because SaveMainData receives the wallet alone and has to find the counter among
// the scene's components.
class FakeCardCounter : public engine::Behaviour, public ICardCounter {
  public:
    int count = 0;
    int BoughtCardCount() const override { return count; }
};

// Found through the scene like the card counter; SaveArmyFields is handed the field and nothing
// else.
class FakeArmyRegistry : public engine::Behaviour, public IFoundSquadsSource {
  public:
    std::vector<std::string> found;
    std::vector<std::string> FoundSquadNames() const override { return found; }
};

class FakeField : public IArmyFieldSource {
  public:
    // One slot per army cell, 49 as in kArmyCellCount, each starting as nullopt, which is a cell
    // without a squad.
    std::vector<std::optional<SquadState>> cells = std::vector<std::optional<SquadState>>(49);
    std::vector<std::optional<SquadState>> ArmyCells() const override { return cells; }
};

class FakeInventory : public IInventorySource {
  public:
    std::vector<SquadState> squads, heroes;
    std::vector<SquadState> InventorySquads() const override { return squads; }
    std::vector<SquadState> InventoryHeroes() const override { return heroes; }
};

// Leaves the resource root alone, so the defaults these tests load are the game's own content
// rather than test files.
class SaveManagerTest : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the folder exists by now. The path has to
    // be set before CreateManager, which reads the documents.
    SaveManagerTest() { engine::PersistentData::SetDataPath(folder); }
    ~SaveManagerTest() override { engine::PersistentData::SetDataPath(""); }

    std::string PathOf(const char* file) const { return folder + file; }

    // The documents are loaded by the time this returns: tests look at the held records at once,
    // without stepping the player. Files meant for the first load must therefore be written before
    // the call.
    SaveManager* CreateManager() {
        engine::GameObject* object = engine::GameObject::Create("SaveManager");
        return object->AddComponent<SaveManager>();
    }

    engine::TempFolder temp{"tovarin-save"};
    // Refers to the string inside temp, so it has to stay declared after it; members are
    // initialised in declaration order.
    const std::string& folder = temp.string();
    engine::Player player;
};

// ---- document format ----

TEST(SaveDocuments, RecordsWriteAndReadBackByteForByte) {
    SaveManager::MainData main;
    main.softCoin = 150;
    // A negative balance goes through unchanged; the document format does not clamp.
    main.hardCoin = -5;
    main.doubleCoin = 2;
    main.flagPosition = {1.5f, 0.0f, -0.1f};
    main.simpleBoxCount = 4;
    main.heroBoxCount = 1;
    main.currentLevel = 12;
    main.cardsBoughtCount = 7;
    main.firstPurchase = true;
    SaveManager::ArmyData army;
    // The middle entry is an empty army cell. It has to survive as an entry of its own, since a
    // squad's position in the list is its cell.
    army.squads = {{"Archer", 2}, {"", -1}, {"Knight", 0}};
    army.foundSquads = {{"Archer", 0}, {"Knight", 0}};
    SaveManager::InventoryData inventory;
    inventory.squads = {{"Spearman", 3}};
    inventory.heroes = {{"Valkyrie", 1}};
    SaveManager::SettingsData settings;
    settings.sfx = false;

    // Hides the record type behind two functions, so records of different types can share one
    // table.
    struct Case {
        std::string expected;
        std::function<std::string()> write;
        std::function<std::string(const std::string&)> roundTrip;
    };
    auto entry = [](auto record, std::string expected) {
        using R = decltype(record);
        // The record is captured by value, so each case keeps its own copy whatever happens to the
        // local afterwards.
        return Case{expected, [record] { return engine::ToJson(record); },
                    [](const std::string& text) {
                        // Starts from a default record, so any value that differs from the
                        // defaults in the second text must have come from the parsed one.
                        R read;
                        std::string error;
                        EXPECT_TRUE(engine::FromJson(text, read, &error)) << error;
                        return engine::ToJson(read);
                    }};
    };
    const std::vector<Case> cases = {
        entry(main,
              R"({"softCoin":150,"hardCoin":-5,"doubleCoin":2,"flagPosition":{"x":1.5,"y":0.0,"z":-0.1},)"
              R"("simpleBoxCount":4,"heroBoxCount":1,"currentLevel":12,"cardsBoughtCount":7,)"
              R"("firstPurchase":true})"),
        entry(SaveManager::MainData{}, R"({"softCoin":0,"hardCoin":0,"doubleCoin":0,)"
                                       R"("flagPosition":{"x":0.0,"y":0.0,"z":0.0},"simpleBoxCount":0,)"
                                       R"("heroBoxCount":0,"currentLevel":0,"cardsBoughtCount":0,)"
                                       R"("firstPurchase":false})"),
        entry(army,
              R"({"squads":[{"name":"Archer","level":2},{"name":"","level":-1},{"name":"Knight","level":0}],)"
              R"("foundSquads":[{"name":"Archer","level":0},{"name":"Knight","level":0}]})"),
        entry(SaveManager::ArmyData{}, R"({"squads":[],"foundSquads":[]})"),
        entry(inventory,
              R"({"squads":[{"name":"Spearman","level":3}],"heroes":[{"name":"Valkyrie","level":1}]})"),
        entry(SaveManager::InventoryData{}, R"({"squads":[],"heroes":[]})"),
        entry(settings, R"({"music":true,"sfx":false})"),
        entry(SaveManager::SettingsData{}, R"({"music":true,"sfx":true})"),
        entry(Squad{"Ж-Рыцарь", 4}, R"({"name":"Ж-Рыцарь","level":4})"),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.expected);
        // Text to record to text again: a key that is dropped, renamed or reordered on either side
        // shows up as a difference.
        EXPECT_EQ(c.roundTrip(c.expected), c.expected);
    }
    // The constructor reserves room for the whole field, while the size stays 0, as the empty
    // "squads" list above shows.
    EXPECT_GE(SaveManager::ArmyData{}.squads.capacity(), 49u);
}

// ---- fixed documents ----

TEST_F(SaveManagerTest, FirstStartLoadsTheNewGameDefaultsAndCreatesNoFile) {
    // Created before the manager so that messages logged during loading are captured.
    engine::CapturingLogSink sink;
    SaveManager* manager = CreateManager();
    EXPECT_EQ(engine::ToJson(*manager->_MainData), kDefaultMain);
    // The starting army is content; one entry per cell is the format.
    EXPECT_EQ(manager->_ArmyData->squads.size(), 49u);
    EXPECT_EQ(engine::ToJson(*manager->_InventoryData), R"({"squads":[],"heroes":[]})");
    EXPECT_EQ(engine::ToJson(*manager->_SettingsData), R"({"music":true,"sfx":true})");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sink.entries().empty()) << sink.Texts().front();
    // Reading a default does not write it out; a document first appears in the folder when
    // something is saved.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(SaveManager::Instance(), manager);

    // The defaults are written exactly as the game writes its documents: every key, in order.
    EXPECT_EQ(engine::Resources::LoadText("SaveData/main"), engine::ToJson(*manager->_MainData));
    // A missing resource gives nullopt, which differs from any text, so these checks also prove
    // that the resource exists.
    EXPECT_EQ(engine::Resources::LoadText("SaveData/army"), engine::ToJson(*manager->_ArmyData));
    EXPECT_EQ(engine::Resources::LoadText("SaveData/inventory"), engine::ToJson(*manager->_InventoryData));
    EXPECT_EQ(engine::Resources::LoadText("SaveData/settings"), engine::ToJson(*manager->_SettingsData));
}

TEST_F(SaveManagerTest, StaticLoadersRereadTheDiskAndReplaceTheHeldRecord) {
    SaveManager* manager = CreateManager();
    // Written after the manager has loaded, so the value false can reach the record only through a
    // fresh read.
    ASSERT_TRUE(engine::File::WriteAllText(PathOf("/settings.json"), R"({"music":false,"sfx":true})"));
    auto first = SaveManager::LoadSettingsData();
    auto second = SaveManager::LoadSettingsData();
    // Each call builds a new record instead of refilling the old one, so code that kept the first
    // pointer no longer sees the held record.
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->_SettingsData, second);
    EXPECT_FALSE(second->music);

    // Seven of the nine keys are left out on purpose. They take MainData's initial values, not
    // those of the new-game document: hardCoin becomes 0, not 50.
    ASSERT_TRUE(engine::File::WriteAllText(PathOf("/main.json"), R"({"softCoin":77,"currentLevel":3})"));
    auto main = SaveManager::LoadMainData();
    EXPECT_EQ(manager->_MainData, main);
    EXPECT_EQ(main->softCoin, 77);
    EXPECT_EQ(main->currentLevel, 3);
    EXPECT_EQ(main->hardCoin, 0);  // a key the file lacks keeps the record's value
}

TEST_F(SaveManagerTest, SaveMainDataCopiesTheWalletAndTheCardCounter) {
    SaveManager* manager = CreateManager();
    FakeWallet wallet;
    manager->_MainData->cardsBoughtCount = 9;  // as read at start
    // No card counter is in the scene yet, so the save has to keep the 9 already held instead of
    // writing 0.
    ASSERT_TRUE(SaveManager::SaveMainData(wallet));
    const std::string withoutCounter =
        R"({"softCoin":1250,"hardCoin":37,"doubleCoin":2,"flagPosition":{"x":1.5,"y":0.0,"z":-0.1},)"
        R"("simpleBoxCount":3,"heroBoxCount":1,"currentLevel":8,"cardsBoughtCount":9,"firstPurchase":true})";
    EXPECT_EQ(Read(PathOf("/main.json")), withoutCounter);

    auto* counter = engine::GameObject::Create("CardsManager")->AddComponent<FakeCardCounter>();
    counter->count = 14;
    ASSERT_TRUE(SaveManager::SaveMainData(wallet));
    // The count goes into the held record as well as the file, so a later save without a counter
    // would carry 14 on.
    EXPECT_EQ(manager->_MainData->cardsBoughtCount, 14);
    EXPECT_NE(Read(PathOf("/main.json")).find(R"("cardsBoughtCount":14,)"), std::string::npos);
}

TEST_F(SaveManagerTest, ArmyDocumentHasOneEntryPerCellAndFoundTypesAtLevelZero) {
    SaveManager* manager = CreateManager();
    auto* registry = engine::GameObject::Create("ArmyManager")->AddComponent<FakeArmyRegistry>();
    registry->found = {"Archer", "Knight"};
    FakeField field;
    // Cells 0 and 48 are the two ends of the field, so a list that is shifted or cut short cannot
    // match.
    field.cells[0] = SquadState{"Archer", 2};
    field.cells[8] = SquadState{"Knight", 5};
    field.cells[9] = SquadState{std::nullopt, 3};  // a squad without a type counts as empty
    field.cells[48] = SquadState{"Archer", 0};
    ASSERT_TRUE(SaveManager::SaveArmyFields(field));

    // The first save wrote Knight into cell 8. The second must turn that entry back into an empty
    // one, which fails if old entries are merely overwritten where a squad stands.
    field.cells[8].reset();  // the player clears a cell
    ASSERT_TRUE(SaveManager::SaveArmyFields(field));
    // The pieces add up to the 49 cells: Archer in 0, eight empty in 1 to 8, thirty-nine empty in
    // 9 to 47, Archer in 48. Found types are listed at level 0 even though the Archer in cell 0
    // has level 2.
    const std::string expected =
        R"({"squads":[{"name":"Archer","level":2},)" + EmptyCells(8) + "," + EmptyCells(39) +
        R"(,{"name":"Archer","level":0}],)" +
        R"("foundSquads":[{"name":"Archer","level":0},{"name":"Knight","level":0}]})";
    EXPECT_EQ(Read(PathOf("/army.json")), expected);
    ASSERT_EQ(manager->_ArmyData->squads.size(), 49u);
    EXPECT_EQ(manager->_ArmyData->squads[8], (Squad{"", -1}));

    // The army registry gone: the found list read at start stays.
    engine::DestroyImmediate(&registry->gameObject());
    // With no registry to ask, an empty found list would wipe the player's discoveries; the held
    // Archer and Knight have to be written again.
    ASSERT_TRUE(SaveManager::SaveArmyFields(field));
    EXPECT_EQ(Read(PathOf("/army.json")), expected);
}

TEST_F(SaveManagerTest, SaveInventoryRebuildsBothListsInOrder) {
    SaveManager* manager = CreateManager();
    FakeInventory inventory;
    // The middle squad has no type and is left out, so two of the three remain. In the army
    // document such a squad becomes an empty cell instead, because positions count there.
    inventory.squads = {{"Spearman", 3}, {std::nullopt, 1}, {"Archer", 0}};
    inventory.heroes = {{"Valkyrie", 1}};
    engine::CapturingLogSink sink;
    ASSERT_TRUE(SaveManager::SaveInventory(inventory));
    ASSERT_TRUE(SaveManager::SaveInventory(inventory));  // rebuilt, not appended
    EXPECT_EQ(Read(PathOf("/inventory.json")),
              R"({"squads":[{"name":"Spearman","level":3},{"name":"Archer","level":0}],)"
              R"("heroes":[{"name":"Valkyrie","level":1}]})");
    EXPECT_EQ(manager->_InventoryData->squads.size(), 2u);
    // One warning for each of the two saves.
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>(2, "SaveInventory: a squad without a type is not saved")));
}

TEST_F(SaveManagerTest, SettingsAreWrittenFromTheHeldRecord) {
    SaveManager* manager = CreateManager();
    // Changes the record in place, as the sound panel does; the save takes no argument and writes
    // what is held.
    manager->_SettingsData->music = false;
    ASSERT_TRUE(manager->SaveSettingsDataInternal());
    EXPECT_EQ(Read(PathOf("/settings.json")), R"({"music":false,"sfx":true})");
    // LoadSettingsData reads the file again, so this checks the disk and not the value set above.
    EXPECT_FALSE(SaveManager::LoadSettingsData()->music);
}

TEST_F(SaveManagerTest, ACrashBetweenWriteAndRenameKeepsThePreviousFile) {
    CreateManager();
    FakeWallet wallet;
    FakeInventory inventory;
    inventory.squads = {{"Archer", 1}};
    ASSERT_TRUE(SaveManager::SaveInventory(inventory));
    const std::string before = Read(PathOf("/inventory.json"));

    inventory.squads.push_back({"Knight", 2});
    // A failed write is retried, so every attempt has to be stopped; with fewer stops a retry
    // would succeed and replace the file.
    engine::File::StopNextWriteBeforeRename(SaveWrites::kAttempts);
    EXPECT_FALSE(SaveManager::SaveInventory(inventory));
    EXPECT_EQ(Read(PathOf("/inventory.json")), before);

    // Next start: the previous document, not the torn one, and no complaint.
    engine::CapturingLogSink sink;
    // The sink begins after the failed save, so messages from that failure are not counted against
    // this start.
    CreateManager();
    // Knight was in the inventory passed to the failed save, but the record is read from the file,
    // which still holds Archer alone.
    EXPECT_EQ(SaveManager::LoadInventory()->squads, (std::vector<Squad>{{"Archer", 1}}));
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(SaveManagerTest, ATornDocumentIsSetAsideAndReplacedByItsDefault) {
    const std::string path = PathOf("/main.json");
    // Just the closing brace is missing. The 4200 coins are readable, yet nothing is salvaged from
    // a document that does not parse as a whole.
    const std::string torn = R"({"softCoin":4200,"hardCoin":1)";
    ASSERT_TRUE(engine::File::WriteAllText(path, torn));
    // A valid neighbour, with values unlike the defaults, shows that damage to one document does
    // not reset another.
    ASSERT_TRUE(engine::File::WriteAllText(PathOf("/settings.json"), R"({"music":false,"sfx":false})"));

    engine::CapturingLogSink sink;
    SaveManager* manager = CreateManager();
    EXPECT_EQ(engine::ToJson(*manager->_MainData), kDefaultMain);
    EXPECT_FALSE(manager->_SettingsData->music);  // the sound documents are untouched
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].level, LogLevel::Error);
    // The text between the two checked ends is the parser's own reason, which the test leaves
    // open.
    EXPECT_TRUE(sink.entries()[0].text.starts_with("Save file '" + path + "' is damaged ("));
    EXPECT_TRUE(sink.entries()[0].text.ends_with("); it was moved to '" + path + ".bad'"));
    // The file is moved, not copied. Were it still there, the next start would report the same
    // damage again.
    EXPECT_FALSE(engine::File::Exists(path));
    EXPECT_EQ(Read(path + ".bad"), torn);

    // The next start is clean, and the first save writes a whole document.
    sink.Clear();
    ASSERT_TRUE(SaveManager::SaveMainData(FakeWallet()));
    EXPECT_EQ(SaveManager::LoadMainData()->softCoin, 1250);
    EXPECT_TRUE(sink.entries().empty());
    // A good save afterwards leaves the set-aside copy as it was.
    EXPECT_EQ(Read(path + ".bad"), torn);
}

TEST_F(SaveManagerTest, ADocumentOfTheWrongShapeIsTreatedAsTorn) {
    // Valid JSON, but an array where an object is expected, so the failure comes from matching the
    // record and not from the syntax.
    ASSERT_TRUE(engine::File::WriteAllText(PathOf("/army.json"), "[1,2,3]"));
    engine::CapturingLogSink sink;
    SaveManager* manager = CreateManager();
    EXPECT_EQ(manager->_ArmyData->squads.size(), 49u);
    EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(engine::File::Exists(PathOf("/army.json.bad")));
}

TEST_F(SaveManagerTest, WithoutASaveManagerSaversWriteNothingAndLoadersStillRead) {
    engine::CapturingLogSink sink;
    // When other tests ran earlier in the same process, this also requires that Instance() has let
    // go of the managers they made.
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    EXPECT_FALSE(SaveManager::SaveMainData(FakeWallet()));
    EXPECT_FALSE(SaveManager::SaveInventory(FakeInventory()));
    EXPECT_FALSE(SaveManager::SaveArmyFields(FakeField()));
    // Each saver reports under its own name, in the order called, so a refused save can be traced
    // to its caller.
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{"SaveMainData: no SaveManager is loaded; nothing was written",
                                        "SaveInventory: no SaveManager is loaded; nothing was written",
                                        "SaveArmyFields: no SaveManager is loaded; nothing was written"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The loader still returns the new-game record with its 1000 coins, though no component holds
    // it.
    EXPECT_EQ(SaveManager::LoadMainData()->softCoin, 1000);
}

TEST_F(SaveManagerTest, AMissingDataFolderIsCreatedByTheFirstSave) {
    const std::string nested = folder + "/profile";
    // Replaces the path set by the fixture. The subfolder does not exist yet, so the manager also
    // has to start without a data folder.
    engine::PersistentData::SetDataPath(nested);
    SaveManager* manager = CreateManager();
    ASSERT_TRUE(manager->SaveSettingsDataInternal());
    EXPECT_EQ(Read(nested + "/settings.json"), R"({"music":true,"sfx":true})");
}

// ---- named saves ----

struct RateUsRecord {
    bool rated = false;
    int shows = 0;
    engine::DateTime lastShow;
    static constexpr auto fields = std::make_tuple(engine::Field("rated", &RateUsRecord::rated),
                                                   engine::Field("shows", &RateUsRecord::shows),
                                                   engine::Field("lastShow", &RateUsRecord::lastShow));
};

// The members have no initial values, so the empty record depends on the braces in T{}, which zero
// them. A plain "T record;" would leave both unset when a document lacks a key.
struct BonusRecord {
    int day;
    bool taken;
    static constexpr auto fields =
        std::make_tuple(engine::Field("day", &BonusRecord::day), engine::Field("taken", &BonusRecord::taken));
};

// An owner whose record is a class: "no record" is a null record.
class RateUsOwner : public SaveManager::ISavable<std::optional<RateUsRecord>> {
  public:
    std::string name = "rateUs";
    std::optional<RateUsRecord> record;
    // The order in which SaveManager calls the owner.
    std::vector<std::string> calls;
    // One entry per load, so loaded[1] is what the second Load delivered, and the size shows that
    // the owner is called once per load.
    std::vector<std::optional<RateUsRecord>> loaded;

    std::string GetSaveName() override {
        calls.push_back("GetSaveName");
        return name;
    }
    std::optional<RateUsRecord> Save() override {
        calls.push_back("Save");
        return record;
    }
    void Load(std::optional<RateUsRecord> data) override { loaded.push_back(std::move(data)); }
};

// An owner whose record is a structure: "no record" is all zero.
class BonusOwner : public SaveManager::ISavable<BonusRecord> {
  public:
    // Neither value is zero, so a record that was really read back cannot be confused with the
    // empty one.
    BonusRecord record{3, true};
    std::vector<BonusRecord> loaded;
    std::string GetSaveName() override { return "VIP_DailyBonus"; }
    BonusRecord Save() override { return record; }
    void Load(BonusRecord data) override { loaded.push_back(data); }
};

// Keeps saves and defaults in two separate folders, so a test decides for itself which of the two
// sources exists. There is no manager here, since named saves work without one.
class NamedSaveTest : public ::testing::Test {
  protected:
    NamedSaveTest() {
        engine::PersistentData::SetDataPath(folder);
        // Hides the game's own defaults; otherwise a shipped default could turn up where a test
        // expects the empty record.
        engine::Resources::SetRoot(resources);
        std::filesystem::create_directories(resources + "/SaveData");
    }
    ~NamedSaveTest() override {
        engine::PersistentData::SetDataPath("");
        engine::Resources::SetRoot("");
    }
    // A resource path keeps ".json" as part of the name, so the file carries a second extension.
    void WriteDefault(const std::string& name, const std::string& text) {
        // For "rateUs" the file is "rateUs.json.json", which Load asks for as
        // "SaveData/rateUs.json". A failed ASSERT here leaves this helper but not the calling
        // test.
        ASSERT_TRUE(engine::File::WriteAllText(resources + "/SaveData/" + name + ".json.json", text));
    }

    engine::TempFolder dataTemp{"tovarin-named"};
    engine::TempFolder resourcesTemp{"tovarin-res"};
    const std::string& folder = dataTemp.string();
    const std::string& resources = resourcesTemp.string();
};

TEST(SaveFileNames, ALeadingSlashIsOptionalAndPathsAreRefused) {
    engine::CapturingLogSink sink;
    // One leading slash is dropped and ".json" added; any separator or null character left after
    // that is refused. So "//rateUs" fails on its second slash, while ".." has none and passes.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"rateUs", "/rateUs.json"},
        {"/rateUs", "/rateUs.json"},
        {"VIP_DailyBonus", "/VIP_DailyBonus.json"},
        {"..", "/...json"},  // an odd but harmless file name
        {"../rateUs", std::nullopt},
        {"//rateUs", std::nullopt},
        {"a/b", std::nullopt},
        {"a\\b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& [name, part] : cases) EXPECT_EQ(SaveManager::SaveFilePart(name), part) << name;
    // Five of the nine names are refused, and each refusal logs one error.
    EXPECT_EQ(sink.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(
        sink.Contains(LogLevel::Error, "Save name '../rateUs' does not name a file in the data folder"));
}

TEST_F(NamedSaveTest, SaveAsksForTheRecordBeforeTheNameAndWritesCompactJson) {
    RateUsOwner owner;
    owner.record = RateUsRecord{true, 2, engine::DateTime(2024, 3, 5, 10, 30, 0, engine::DateTimeKind::Utc)};
    ASSERT_TRUE(SaveManager::Save(owner));
    // Comparing the whole list also pins that each method is called exactly once per save.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"Save", "GetSaveName"}));
    EXPECT_EQ(Read(folder + "/rateUs.json"), R"({"rated":true,"shows":2,"lastShow":"2024-03-05T10:30:00Z"})");

    owner.name = "/rateUs";  // same file
    owner.record->shows = 3;
    ASSERT_TRUE(SaveManager::Save(owner));
    EXPECT_EQ(Read(folder + "/rateUs.json"), R"({"rated":true,"shows":3,"lastShow":"2024-03-05T10:30:00Z"})");
    // One entry in the folder: both spellings of the name reach the same file, and the atomic
    // replace leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // Saving "no record" does not delete the file but writes null into it.
    owner.record.reset();
    ASSERT_TRUE(SaveManager::Save(owner));
    EXPECT_EQ(Read(folder + "/rateUs.json"), "null");
}

TEST_F(NamedSaveTest, LoadFallsBackFromFileToResourceToEmptyRecord) {
    RateUsOwner owner;
    BonusOwner bonus;

    // 3. neither file nor resource: the empty record
    SaveManager::Load(owner);
    SaveManager::Load(bonus);
    ASSERT_EQ(owner.loaded.size(), 1u);
    // An optional can tell "no record" from a record of zeros; the plain BonusRecord below cannot
    // and arrives as day 0, not taken.
    EXPECT_FALSE(owner.loaded[0].has_value());
    ASSERT_EQ(bonus.loaded.size(), 1u);
    EXPECT_EQ(bonus.loaded[0].day, 0);
    EXPECT_FALSE(bonus.loaded[0].taken);

    // 2. the resource "SaveData/rateUs.json"
    WriteDefault("rateUs", R"({"shows":5})");
    SaveManager::Load(owner);
    ASSERT_TRUE(owner.loaded[1].has_value());
    EXPECT_EQ(owner.loaded[1]->shows, 5);
    // The default names "shows" alone, so "rated" keeps the initial value of RateUsRecord.
    EXPECT_FALSE(owner.loaded[1]->rated);

    // 1. the file wins over the resource
    ASSERT_TRUE(engine::File::WriteAllText(folder + "/rateUs.json", R"({"rated":true,"shows":1})"));
    SaveManager::Load(owner);
    ASSERT_TRUE(owner.loaded[2].has_value());
    EXPECT_TRUE(owner.loaded[2]->rated);
    // 1 comes from the file and 5 from the resource, so the two sources are not merged and the
    // file decides.
    EXPECT_EQ(owner.loaded[2]->shows, 1);

    ASSERT_TRUE(SaveManager::Save(bonus));
    SaveManager::Load(bonus);
    EXPECT_EQ(bonus.loaded[1].day, 3);
    EXPECT_TRUE(bonus.loaded[1].taken);
}

TEST_F(NamedSaveTest, ATornNamedSaveGivesTheEmptyRecordAndIsKeptAside) {
    // A readable default is put in place to show that it is not used: an existing but damaged save
    // leads to the empty record, not to shows 5.
    WriteDefault("rateUs", R"({"shows":5})");
    const std::string path = folder + "/rateUs.json";
    ASSERT_TRUE(engine::File::WriteAllText(path, R"({"rated":tr)"));
    RateUsOwner owner;
    engine::CapturingLogSink sink;
    SaveManager::Load(owner);
    ASSERT_EQ(owner.loaded.size(), 1u);
    EXPECT_FALSE(owner.loaded[0].has_value());
    // Stops the test here when nothing was logged, because the next line reads the first message.
    ASSERT_EQ(sink.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(sink.Texts(LogLevel::Error)[0].ends_with("); it was moved to '" + path + ".bad'"));
    EXPECT_EQ(Read(path + ".bad"), R"({"rated":tr)");
    EXPECT_FALSE(engine::File::Exists(path));
}

TEST_F(NamedSaveTest, ABrokenDefaultIsLoggedAndGivesTheEmptyRecord) {
    // The resource exists but does not parse, and there is no save file, so Load passes through
    // both sources and ends at T{}.
    WriteDefault("VIP_DailyBonus", "{");
    BonusOwner bonus;
    engine::CapturingLogSink sink;
    SaveManager::Load(bonus);
    ASSERT_EQ(bonus.loaded.size(), 1u);
    EXPECT_EQ(bonus.loaded[0].day, 0);
    // The broken default is reported and left where it is; setting aside as ".bad" applies to
    // files in the data folder.
    ASSERT_EQ(sink.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(sink.Texts(LogLevel::Error)[0].starts_with(
        "The default save 'SaveData/VIP_DailyBonus.json' cannot be read ("));
}

TEST_F(NamedSaveTest, AFailedNamedWriteKeepsThePreviousFile) {
    BonusOwner bonus;
    ASSERT_TRUE(SaveManager::Save(bonus));
    bonus.record = {9, false};
    // Named saves share the retrying write with the fixed documents, so again every attempt has to
    // be stopped.
    engine::File::StopNextWriteBeforeRename(SaveWrites::kAttempts);
    EXPECT_FALSE(SaveManager::Save(bonus));
    // Still day 3 from the first save; the 9 stays in the owner's memory and does not reach the
    // disk.
    EXPECT_EQ(Read(folder + "/VIP_DailyBonus.json"), R"({"day":3,"taken":true})");
}

}  // namespace
}  // namespace Tovarin
