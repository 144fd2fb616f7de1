/*
 * Gives a troop or hero type its display texts, unit stats and formations. While enabled, the
 * asset listens to one localization table and refreshes its texts on each language change, telling
 * its own listeners through Changed. Formations and stats are looked up separately: a formation
 * level is clamped to squadLevels, while stats are worked out by the levels setup from the level
 * as given.
 */
#include "battle/army/squad_info.h"

#include <algorithm>

#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/world/character.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"

namespace Tovarin {

const std::string& SquadInfo::SpellInfo::Name() {
    static const std::string text = "_Spell_Name";
    return text;
}

const std::string& SquadInfo::SpellInfo::Description() {
    static const std::string text = "_Spell_Description";
    return text;
}

SquadInfo::~SquadInfo() {
    OnDisable();
}

std::string SquadInfo::NameKey() const {
    return (IsHero() ? "Hero_" : "Troop_") + name() + "_Name";
}

std::string SquadInfo::DescriptionKey() const {
    return (IsHero() ? "Hero_" : "Troop_") + name() + "_Description";
}

std::string SquadInfo::FormatName() const {
    return FormatName(name());
}

// Only ASCII capitals count. "BombThrower" becomes " Bomb Thrower" and then loses the blank in
// front.
std::string SquadInfo::FormatName(const std::string& assetName) {
    std::string spaced;
    spaced.reserve(assetName.size() * 2);
    for (char c : assetName) {
        if (c >= 'A' && c <= 'Z') spaced += ' ';
        spaced += c;
    }
    size_t first = spaced.find_first_not_of(' ');
    // An empty or all-blank name has no first letter and gives an empty text.
    return first == std::string::npos ? std::string() : spaced.substr(first);
}

void SquadInfo::OnLocalize() {
    engine::Localization& table = localization ? *localization : engine::Localization::Instance();
    SetLocalizedName(table.GetText(NameKey()));
    SetLocalizedDescription(table.GetText(DescriptionKey()));
    Changed.Invoke(this);
}

void SquadInfo::OnEnable(engine::Localization& table) {
    // A second enable is ignored even when it names another table; the asset must be disabled
    // first to switch.
    if (localization) return;
    localization = &table;
    // Runs before subscribing, so the texts are filled when OnEnable returns and need no language
    // change.
    OnLocalize();
    // A connection rather than a method subscription: disabling then never touches the table, which may
    // already be gone when the asset is destroyed.
    languageConnection = table.LanguageChanged.Add([this](const std::string&) { OnLocalize(); }, this);
}

void SquadInfo::OnEnable() {
    OnEnable(engine::Localization::Instance());
}

void SquadInfo::OnDisable() {
    if (!localization) return;
    languageConnection.Disconnect();
    localization = nullptr;
}

void SquadInfo::SetCharacterData(Character* character) const {
    if (!character) return;
    if (!levelsSetup) {
        engine::Log::Error("Levels setup is null");
        return;
    }
    // A type without formations leaves the unit's stats as they are, and logs nothing.
    if (squadLevels.empty()) return;
    UnitStats stats = levelsSetup->GetLevelStats(*this, character->Level());
    if (auto* health = character->GetAbility<HealthAbility>()) {
        health->SetStartHealth(static_cast<float>(stats.health));
        health->SetDefense(static_cast<float>(stats.defense));
    }
    if (auto* attack = character->GetAbility<IAttackAbility>())
        attack->SetDamage(static_cast<float>(stats.damage));
}

UnitStats SquadInfo::GetStatsForLevel(int level) const {
    if (!levelsSetup) return unitStats;
    return levelsSetup->GetLevelStats(*this, level);
}

SquadInfo::SquadBuild SquadInfo::GetLastPosibleSquadBuild(int currentLevel) const {
    if (squadLevels.empty()) return {};
    const int last = static_cast<int>(squadLevels.size()) - 1;
    return squadLevels[static_cast<size_t>(std::clamp(currentLevel, 0, last))];
}

int SquadInfo::GetLastPosibleLevelIndex(int currentLevel) const {
    // Clamps to the modifiers, not the formations: with 5 modifiers and 2 formations, level 4
    // gives index 4 here but formation 1.
    if (!levelsSetup || levelsSetup->levelModifiers.empty()) return 0;
    const int last = static_cast<int>(levelsSetup->levelModifiers.size()) - 1;
    return std::clamp(currentLevel, 0, last);
}

}  // namespace Tovarin
