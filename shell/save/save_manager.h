#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/json/json_record.h"
#include "engine/math/vector3.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "shell/save/save_sources.h"
#include "shell/save/vector3_json.h"

namespace Tovarin {

// The persistence hub of the main scene: four fixed documents in the data folder, each with a new-game
// default among the text resources, and save-by-name for features that store one record each. Every
// change is written when it happens, as a whole-file atomic replace; nothing is written at quit.
//
// A document that cannot be read is logged, kept beside the original as "<file>.bad", and replaced by its
// default (a fixed document) or by the empty record (a named save), so one torn file never blocks a start
// and is never silently overwritten. Main thread only.
class SaveManager final : public engine::Behaviour {
  public:
    static constexpr int kArmyCellCount = 49;

    static constexpr const char* kMainFile = "/main.json";
    static constexpr const char* kArmyFile = "/army.json";
    static constexpr const char* kInventoryFile = "/inventory.json";
    static constexpr const char* kSettingsFile = "/settings.json";

    // One squad or hero in a document; {"", -1} is an empty army cell.
    struct SquadData {
        std::string name;
        int level = 0;

        static constexpr auto fields = std::make_tuple(engine::Field("name", &SquadData::name),
                                                       engine::Field("level", &SquadData::level));
        bool operator==(const SquadData&) const = default;
    };

    // Base of the four documents. The callbacks are not part of any document.
    struct SaveData {
        std::function<void()> onLoadComplite;
        std::function<void()> onSaveComplite;
    };

    // "/main.json": the wallet.
    struct MainData : SaveData {
        int softCoin = 0;
        int hardCoin = 0;
        int doubleCoin = 0;
        engine::Vector3 flagPosition;
        int simpleBoxCount = 0;
        int heroBoxCount = 0;
        int currentLevel = 0;
        int cardsBoughtCount = 0;
        bool firstPurchase = false;

        static constexpr auto fields = std::make_tuple(
            engine::Field("softCoin", &MainData::softCoin), engine::Field("hardCoin", &MainData::hardCoin),
            engine::Field("doubleCoin", &MainData::doubleCoin),
            engine::Field("flagPosition", &MainData::flagPosition),
            engine::Field("simpleBoxCount", &MainData::simpleBoxCount),
            engine::Field("heroBoxCount", &MainData::heroBoxCount),
            engine::Field("currentLevel", &MainData::currentLevel),
            engine::Field("cardsBoughtCount", &MainData::cardsBoughtCount),
            engine::Field("firstPurchase", &MainData::firstPurchase));
    };

    // "/army.json": one entry per cell of the player's field, then every found troop type at level 0.
    struct ArmyData : SaveData {
        std::vector<SquadData> squads;
        std::vector<SquadData> foundSquads;

        ArmyData() { squads.reserve(kArmyCellCount); }

        static constexpr auto fields = std::make_tuple(engine::Field("squads", &ArmyData::squads),
                                                       engine::Field("foundSquads", &ArmyData::foundSquads));
    };

    // "/inventory.json": owned squads not on the field, then owned heroes.
    struct InventoryData : SaveData {
        std::vector<SquadData> squads;
        std::vector<SquadData> heroes;

        static constexpr auto fields = std::make_tuple(engine::Field("squads", &InventoryData::squads),
                                                       engine::Field("heroes", &InventoryData::heroes));
    };

    // "/settings.json".
    struct SettingsData : SaveData {
        bool music = true;
        bool sfx = true;

        static constexpr auto fields = std::make_tuple(engine::Field("music", &SettingsData::music),
                                                       engine::Field("sfx", &SettingsData::sfx));
    };

    // A feature that saves one record under its own name. T is the record as the feature holds it: a plain
    // record (empty = T{}), or std::optional / std::unique_ptr of one when "no record" must be told apart
    // (empty = none). T needs a JSON field list (engine/json/json_record.h).
    template <class T>
    class ISavable {
      public:
        virtual ~ISavable() = default;
        virtual std::string GetSaveName() = 0;
        virtual T Save() = 0;
        virtual void Load(T data) = 0;
    };

    // The held records, created empty and replaced by the loaded ones. Others read them directly (the
    // sound panel changes the settings record, then calls SaveSettingsDataInternal).
    std::shared_ptr<MainData> _MainData = std::make_shared<MainData>();
    std::shared_ptr<ArmyData> _ArmyData = std::make_shared<ArmyData>();
    std::shared_ptr<InventoryData> _InventoryData = std::make_shared<InventoryData>();
    std::shared_ptr<SettingsData> _SettingsData = std::make_shared<SettingsData>();

    // The component in the loaded scenes, found by type and kept for the game; null while there is none.
    static SaveManager* Instance();

    // Each re-reads its document (file, else new-game default), makes it the held record and returns it.
    // Without a SaveManager the record is read and returned but held by nobody.
    static std::shared_ptr<SettingsData> LoadSettingsData();
    static std::shared_ptr<MainData> LoadMainData();
    static std::shared_ptr<InventoryData> LoadInventory();
    static std::shared_ptr<ArmyData> LoadArmyFields();
    // The new-game documents among the text resources, whatever the data folder holds.
    static std::shared_ptr<ArmyData> NewGameArmy();
    static std::shared_ptr<InventoryData> NewGameInventory();

    // Copy the live values into the held record and replace the file. False when nothing was written
    // (no SaveManager, or the write failed; the previous file is then intact).
    static bool SaveMainData(const IMainDataSource& bagAbility);
    static bool SaveInventory(const IInventorySource& inventoryAbility);
    static bool SaveArmyFields(const IArmyFieldSource& armyFieldAbility);
    bool SaveSettingsDataInternal();

    // Named saves; they need no SaveManager. Save asks for the record first, then for the name.
    template <class T>
    static bool Save(ISavable<T>& savable);
    // Hands the owner the record from its file, else from "SaveData" + file part among the resources,
    // else the empty record.
    template <class T>
    static void Load(ISavable<T>& savable);

    // "/rateUs.json" for "rateUs" and for "/rateUs"; nullopt (logged) for a name that would reach outside
    // the data folder.
    static std::optional<std::string> SaveFilePart(std::string_view saveName);
    // The data folder + a file part ("/main.json").
    static std::string DataFilePath(std::string_view filePart);

  protected:
    void Awake() override;

  private:
    template <class R>
    static std::shared_ptr<R> ReadFixedDocument(const char* fileName, const char* resource);
    template <class R>
    static std::shared_ptr<R> ReadDefault(const char* resource);
    template <class R>
    bool WriteHeld(const char* fileName, const R& record);

    // The file's text when it exists; a file that exists but cannot be read is set aside.
    static std::optional<std::string> ReadExisting(const std::string& path, bool& existed);
    // Logs why the file is unusable and moves it to path + ".bad".
    static void SetAside(const std::string& path, const std::string& reason);
    // Atomic replace; creates the data folder when it is missing. A failed write is retried and counted
    // (SaveWrites).
    static bool WriteText(const std::string& path, std::string_view text);
};

template <class T>
bool SaveManager::Save(ISavable<T>& savable) {
    T record = savable.Save();
    std::string name = savable.GetSaveName();
    std::optional<std::string> part = SaveFilePart(name);
    if (!part) return false;
    return WriteText(DataFilePath(*part), engine::ToJson(record));
}

template <class T>
void SaveManager::Load(ISavable<T>& savable) {
    std::optional<std::string> part = SaveFilePart(savable.GetSaveName());
    if (!part) {
        savable.Load(T{});
        return;
    }
    std::string path = DataFilePath(*part);
    bool existed = false;
    if (std::optional<std::string> text = ReadExisting(path, existed)) {
        T record{};
        std::string error;
        if (engine::FromJson(*text, record, &error)) {
            savable.Load(std::move(record));
            return;
        }
        SetAside(path, error);
    }
    if (existed) {
        // The player had a save and it is unusable: the owner starts over rather than from the default.
        savable.Load(T{});
        return;
    }
    std::string resource = "SaveData" + *part;
    if (std::optional<std::string> text = engine::Resources::LoadText(resource)) {
        T record{};
        std::string error;
        if (engine::FromJson(*text, record, &error)) {
            savable.Load(std::move(record));
            return;
        }
        engine::Log::Error("The default save '" + resource + "' cannot be read (" + error + ")");
    }
    savable.Load(T{});
}

}  // namespace Tovarin
