#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/unit_levels_setup.h"
#include "battle/army/unit_stats.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace engine {
class Localization;
}

namespace Tovarin {

class Character;

// One troop type or hero type (a data asset). Its name is the type's key in saves, level sheets and
// stored settings and has no blanks. A type with spells is a hero type.
class SquadInfo : public engine::Object {
  public:
    // One formation: row-major 3 by 3 places (row * 3 + column); true where a unit stands.
    struct SquadBuild {
        std::array<bool, 9> squadBuilding{};

        friend bool operator==(const SquadBuild&, const SquadBuild&) = default;
    };

    // One hero spell. Its localization key is the hero's name + Name()/Description() + "_" + index.
    struct SpellInfo {
        std::string icon;              // picture name
        std::vector<float> levelData;  // authored, not read by the game

        static const std::string& Name();         // "_Spell_Name"
        static const std::string& Description();  // "_Spell_Description"
    };

    SquadInfo() = default;
    explicit SquadInfo(std::string assetName) { set_name(std::move(assetName)); }
    ~SquadInfo() override;

    // After every localization of the type's texts. Mutable so that holders of a const asset can listen.
    mutable engine::Event<const SquadInfo*> Changed;

    int index = 0;  // position in sorted lists
    int rare = 0;   // rarity index
    std::string icon;
    std::string disabledIcon;  // shown while the type is not available
    // The unit template (a Character with its abilities); one pooled copy per formation place.
    // (`template` itself is a keyword.)
    engine::Template template_;
    UnitStats unitStats;  // level 0
    UnitLevelsSetupPtr levelsSetup;
    std::vector<SpellInfo> spells;        // empty for a troop type
    std::vector<SquadBuild> squadLevels;  // entry 0 = level 0

    const std::string& LocalizedName() const { return localizedName; }
    void SetLocalizedName(std::string value) { localizedName = std::move(value); }
    const std::string& LocalizedDescription() const { return localizedDescription; }
    void SetLocalizedDescription(std::string value) { localizedDescription = std::move(value); }

    bool IsHero() const { return !spells.empty(); }
    // "Troop_" or "Hero_" + name + "_Name" / "_Description".
    std::string NameKey() const;
    std::string DescriptionKey() const;

    // The name for display: a blank before every capital, leading blanks removed ("ABCd" -> "A B Cd").
    std::string FormatName() const;
    static std::string FormatName(const std::string& assetName);

    // Fills LocalizedName and LocalizedDescription from the table (the one enabled on, else the game's),
    // then raises Changed.
    void OnLocalize();
    // Localizes now and again on every language change of the table until disabled. Enabling twice, or
    // disabling a disabled asset, does nothing. The asset disables itself when destroyed.
    void OnEnable(engine::Localization& table);
    void OnEnable();  // the game's table
    void OnDisable();
    bool enabled() const { return localization != nullptr; }

    // Applies the stats of the character's Level to a freshly spawned unit: health ability start health
    // and defence, attack damage. No levelsSetup: logs "Levels setup is null" and changes nothing.
    void SetCharacterData(Character* character) const;
    UnitStats GetStatsForLevel(int level) const;
    // squadLevels[currentLevel] clamped to the list; an empty formation when there is none.
    SquadBuild GetLastPosibleSquadBuild(int currentLevel) const;
    // currentLevel clamped to 0 .. count of levelModifiers - 1 (0 without modifiers).
    int GetLastPosibleLevelIndex(int currentLevel) const;

  private:
    std::string localizedName;
    std::string localizedDescription;
    engine::Localization* localization = nullptr;  // the table listened to while enabled
    engine::Connection languageConnection;
};

using SquadInfoPtr = std::shared_ptr<const SquadInfo>;

}  // namespace Tovarin
