/*
 * Keeps four JSON documents on disk in step with records held in memory, and supplies the
 * file-level steps that saves by name are built on. A read tries the file, then a text resource,
 * then settles for a default-built record; an unusable file is renamed before the fallback is
 * taken. A save copies values from a live source into the held record and then writes that whole
 * record, so a value the source cannot supply survives from the last load. Saves of the wallet,
 * inventory and army need a component to hold the record, while loads work without one.
 */
#include "shell/save/save_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "shell/save/save_writes.h"

namespace Tovarin {

namespace {

// These resource keys carry no extension. Named saves differ: they look up "SaveData" plus the
// file part, so their keys end in ".json".
constexpr const char* kMainResource = "SaveData/main";
constexpr const char* kArmyResource = "SaveData/army";
constexpr const char* kInventoryResource = "SaveData/inventory";
constexpr const char* kSettingsResource = "SaveData/settings";

// Dereferences typeName without a test, so a caller must check it first, as both savers below do.
SaveManager::SquadData ToSquadData(const SquadState& squad) {
    return {*squad.typeName, squad.level};
}

}  // namespace

// Only a hit is cached. While no component exists, each call searches again, so a manager that
// appears later is still found.
SaveManager* SaveManager::Instance() {
    using Registry = engine::PlayerRegistry<SaveManager>;
    if (SaveManager* cached = Registry::Get()) return cached;
    SaveManager* found = engine::FindObjectOfType<SaveManager>();
    if (found) Registry::Set(found);
    return found;
}

// The four reads are independent: a damaged document falls back to its own default and leaves the
// other three as their files have them.
void SaveManager::Awake() {
    _SettingsData = ReadFixedDocument<SettingsData>(kSettingsFile, kSettingsResource);
    _MainData = ReadFixedDocument<MainData>(kMainFile, kMainResource);
    _InventoryData = ReadFixedDocument<InventoryData>(kInventoryFile, kInventoryResource);
    _ArmyData = ReadFixedDocument<ArmyData>(kArmyFile, kArmyResource);
}

std::shared_ptr<SaveManager::SettingsData> SaveManager::LoadSettingsData() {
    auto record = ReadFixedDocument<SettingsData>(kSettingsFile, kSettingsResource);
    // The manager and the caller share one object, so a change through either is what the next
    // save writes. A pointer kept from an earlier load still refers to the old record, which is no
    // longer saved.
    if (SaveManager* manager = Instance()) manager->_SettingsData = record;
    return record;
}

std::shared_ptr<SaveManager::MainData> SaveManager::LoadMainData() {
    auto record = ReadFixedDocument<MainData>(kMainFile, kMainResource);
    if (SaveManager* manager = Instance()) manager->_MainData = record;
    return record;
}

std::shared_ptr<SaveManager::InventoryData> SaveManager::LoadInventory() {
    auto record = ReadFixedDocument<InventoryData>(kInventoryFile, kInventoryResource);
    if (SaveManager* manager = Instance()) manager->_InventoryData = record;
    return record;
}

std::shared_ptr<SaveManager::ArmyData> SaveManager::LoadArmyFields() {
    auto record = ReadFixedDocument<ArmyData>(kArmyFile, kArmyResource);
    if (SaveManager* manager = Instance()) manager->_ArmyData = record;
    return record;
}

// The result is a new record on each call and is not made the held one, so changing it has no
// effect on later saves.
std::shared_ptr<SaveManager::ArmyData> SaveManager::NewGameArmy() {
    return ReadDefault<ArmyData>(kArmyResource);
}

std::shared_ptr<SaveManager::InventoryData> SaveManager::NewGameInventory() {
    return ReadDefault<InventoryData>(kInventoryResource);
}

bool SaveManager::SaveMainData(const IMainDataSource& bagAbility) {
    SaveManager* manager = Instance();
    if (!manager) {
        engine::Log::Error("SaveMainData: no SaveManager is loaded; nothing was written");
        return false;
    }
    // Works on the held record in place, so it takes the new values even when the write at the end
    // fails. Memory is then ahead of the file until a later save succeeds.
    MainData& data = *manager->_MainData;
    data.softCoin = bagAbility.SoftCoinValue();
    data.hardCoin = bagAbility.HardCoinValue();
    data.doubleCoin = bagAbility.DoubleCoin();
    data.simpleBoxCount = bagAbility.SimpleBoxCount();
    data.heroBoxCount = bagAbility.HeroBoxCount();
    data.flagPosition = bagAbility.FlagPosition();
    data.currentLevel = bagAbility.CurrentLevel();
    // Without the card counter the count read at start stays, rather than being reset to 0.
    if (const ICardCounter* counter = engine::FindObjectOfType<ICardCounter>())
        data.cardsBoughtCount = counter->BoughtCardCount();
    data.firstPurchase = bagAbility.FirstPurchase();
    return manager->WriteHeld(kMainFile, data);
}

bool SaveManager::SaveInventory(const IInventorySource& inventoryAbility) {
    SaveManager* manager = Instance();
    if (!manager) {
        engine::Log::Error("SaveInventory: no SaveManager is loaded; nothing was written");
        return false;
    }
    InventoryData& data = *manager->_InventoryData;
    data.squads.clear();
    data.heroes.clear();
    auto append = [](std::vector<SquadData>& list, const std::vector<SquadState>& squads) {
        for (const SquadState& squad : squads) {
            // An inventory entry has no fixed position, so a squad without a type can simply be
            // left out. The army cannot do this, because there the position is the cell.
            if (!squad.typeName) {
                engine::Log::Warning("SaveInventory: a squad without a type is not saved");
                continue;
            }
            list.push_back(ToSquadData(squad));
        }
    };
    append(data.squads, inventoryAbility.InventorySquads());
    append(data.heroes, inventoryAbility.InventoryHeroes());
    return manager->WriteHeld(kInventoryFile, data);
}

bool SaveManager::SaveArmyFields(const IArmyFieldSource& armyFieldAbility) {
    SaveManager* manager = Instance();
    if (!manager) {
        engine::Log::Error("SaveArmyFields: no SaveManager is loaded; nothing was written");
        return false;
    }
    ArmyData& data = *manager->_ArmyData;
    // clear() leaves the vector's capacity alone, so room already reserved for the cells is used
    // again.
    data.squads.clear();
    // The index in the list is the cell index, so an empty cell still needs an entry. With only
    // cells 0 and 2 filled, entry 1 is {"", -1}; dropping it would move the squad of cell 2 to
    // cell 1.
    for (const std::optional<SquadState>& cell : armyFieldAbility.ArmyCells()) {
        if (cell && cell->typeName)
            data.squads.push_back(ToSquadData(*cell));
        else
            data.squads.push_back({"", -1});
    }
    // Without the army registry the found list read at start stays, rather than being emptied.
    if (const IFoundSquadsSource* registry = engine::FindObjectOfType<IFoundSquadsSource>()) {
        data.foundSquads.clear();
        for (const std::string& name : registry->FoundSquadNames()) data.foundSquads.push_back({name, 0});
    }
    return manager->WriteHeld(kArmyFile, data);
}

bool SaveManager::SaveSettingsDataInternal() {
    return WriteHeld(kSettingsFile, *_SettingsData);
}

std::optional<std::string> SaveManager::SaveFilePart(std::string_view saveName) {
    std::string part = std::string(saveName) + ".json";
    // The suffix is already appended, so front() is defined even for an empty name, which becomes
    // "/.json". The separator search then starts at index 1 to pass over this one slash:
    // "//rateUs" has a second slash at index 1 and is refused.
    if (part.front() != '/') part.insert(part.begin(), '/');
    // The name is one file name inside the data folder, never a path.
    if (part.find_first_of("/\\", 1) != std::string::npos || part.find('\0') != std::string::npos) {
        engine::Log::Error("Save name '" + std::string(saveName) +
                           "' does not name a file in the data folder");
        return std::nullopt;
    }
    return part;
}

// Joins the two strings as they are, so the file part must bring its own leading slash.
std::string SaveManager::DataFilePath(std::string_view filePart) {
    return engine::PersistentData::dataPath() + std::string(filePart);
}

template <class R>
std::shared_ptr<R> SaveManager::ReadFixedDocument(const char* fileName, const char* resource) {
    std::string path = DataFilePath(fileName);
    bool existed = false;
    if (std::optional<std::string> text = ReadExisting(path, existed)) {
        // The record is made for this attempt only. When parsing fails it is dropped, so fields
        // filled before the error never mix with the default.
        auto record = std::make_shared<R>();
        std::string error;
        if (engine::FromJson(*text, *record, &error)) return record;
        SetAside(path, error);
    }
    return ReadDefault<R>(resource);
}

// Never returns null: a missing resource still gives a record, which lets the savers dereference
// the held pointers without a check.
template <class R>
std::shared_ptr<R> SaveManager::ReadDefault(const char* resource) {
    auto record = std::make_shared<R>();
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Error("The new-game default '" + std::string(resource) +
                           "' is missing; starting from an empty record");
        return record;
    }
    std::string error;
    if (!engine::FromJson(*text, *record, &error))
        engine::Log::Error("The new-game default '" + std::string(resource) + "' cannot be read (" + error +
                           "); starting from an empty record");
    return record;
}

template <class R>
bool SaveManager::WriteHeld(const char* fileName, const R& record) {
    return WriteText(DataFilePath(fileName), engine::ToJson(record));
}

std::optional<std::string> SaveManager::ReadExisting(const std::string& path, bool& existed) {
    // Set before the read and left true when the read fails. The named Load relies on this to tell
    // a lost save, which gives the empty record, from no save, which may use the default.
    existed = engine::File::Exists(path);
    if (!existed) return std::nullopt;
    std::optional<std::string> text = engine::File::ReadAllText(path);
    if (!text) SetAside(path, "it cannot be read");
    return text;
}

void SaveManager::SetAside(const std::string& path, const std::string& reason) {
    std::string aside = path + ".bad";
    std::error_code error;
    // The overload with an error code reports a failed move instead of throwing, so loading goes
    // on to its fallback either way.
    std::filesystem::rename(path, aside, error);
    if (error)
        engine::Log::Error("Save file '" + path + "' is damaged (" + reason +
                           ") and could not be moved to '" + aside + "': " + error.message());
    else
        engine::Log::Error("Save file '" + path + "' is damaged (" + reason + "); it was moved to '" + aside +
                           "'");
}

// Fixed and named saves both write through here, so they share the same replace and retry
// behaviour.
bool SaveManager::WriteText(const std::string& path, std::string_view text) {
    return SaveWrites::Write(path, text);
}

}  // namespace Tovarin
