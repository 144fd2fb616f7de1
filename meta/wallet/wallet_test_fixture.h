#pragma once

// Test support only (included by the *_test.cpp files of this folder): the save manager in a temporary
// data folder, the card counter, stored settings in memory, and stand-ins for the box buttons, the rally
// flag, the heroes roster, the top-bar counters and the campaign's stage refresh.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/i_rally_flag.h"
#include "battle/army/army_manager.h"
#include "battle/army/i_heroes_roster.h"
#include "battle/army/team_character.h"
#include "engine/core/game_object.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/cards/cards_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/i_loot_box_button.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/register_meta_wallet_types.h"
#include "shell/save/save_manager.h"

namespace Tovarin::wallet_test {

// A box button that records what the wallet asked of it: "Show 3", "Hide".
class FakeLootBox : public engine::Behaviour, public ILootBoxButton {
  public:
    void Show(int boxCount) override { calls.push_back("Show " + std::to_string(boxCount)); }
    void Hide() override { calls.push_back("Hide"); }
    std::vector<std::string> calls;
};

// The rally flag of the team unit.
class FakeFlag : public UnitFramework::Ability<TeamCharacter>, public IRallyFlag {
  public:
    engine::Vector3 FlagPosition() const override { return position; }
    void SetFlagPosition(engine::Vector3 value) override { position = value; }
    engine::Vector3 position;
};

// The heroes roster: stored hero levels by name; records every SetLevel.
class FakeRoster : public engine::Behaviour, public IHeroesRoster {
  public:
    int GetLevel(const SquadInfoPtr& hero) const override {
        for (const auto& [name, level] : levels)
            if (name == hero->name()) return level;
        return 0;
    }
    void SetLevel(const SquadInfoPtr& hero, int level) override {
        setCalls.push_back(hero->name() + " " + std::to_string(level));
        for (auto& entry : levels)
            if (entry.first == hero->name()) {
                entry.second = level;
                return;
            }
        levels.emplace_back(hero->name(), level);
    }
    std::vector<std::pair<std::string, int>> levels;
    std::vector<std::string> setCalls;
};

// The types registered; runs before the fixture's Player.
struct WalletTestTypes {
    WalletTestTypes() {
        RegisterMetaWalletTypes();
        UnitFramework::RegisterAbilityType<FakeFlag>();
    }
    ~WalletTestTypes() {}
};

class WalletFixture : public ::testing::Test {
  protected:
    static constexpr float dt = 0.0625f;

    WalletFixture() : settingsScope(settings) {
        engine::PersistentData::SetDataPath(folder);
        player = std::make_unique<engine::Player>();
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        cards = engine::GameObject::Create("CardsManager")->AddComponent<CardsManager>();
    }
    ~WalletFixture() override {
        player.reset();
        engine::PersistentData::SetDataPath("");
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            player->Step(dt);
            ++frames;
        }
    }

    std::string PathOf(const char* file) const { return folder + file; }
    std::string ReadFile(const char* file) const {
        return engine::File::ReadAllText(PathOf(file)).value_or("<none>");
    }
    void WriteFile(const char* file, const std::string& text) {
        ASSERT_TRUE(engine::File::WriteAllText(PathOf(file), text));
    }
    bool Exists(const char* file) const { return engine::File::Exists(PathOf(file)); }
    void Delete(const char* file) { ASSERT_TRUE(engine::File::Delete(PathOf(file))); }

    // The player's team unit with the wallet, the rally flag and the two box buttons, built inactive so
    // that the wallet's fields are set before the unit constructs it.
    BagAbility* MakeWallet() {
        simpleBox = engine::GameObject::Create("SimpleBox")->AddComponent<FakeLootBox>();
        heroBox = engine::GameObject::Create("HeroBox")->AddComponent<FakeLootBox>();
        team = engine::GameObject::Create("PlayerTeam");
        team->SetActive(false);
        bag = team->AddComponent<BagAbility>();
        bag->simpleBox = simpleBox;
        bag->heroBox = heroBox;
        bag->coinCounters = [this](CurrencyType type, const std::string& text) {
            counters.emplace_back(type, text);
        };
        bag->updateStages = [this] {
            ++stageUpdates;
            stageUpdateFrames.push_back(frames);
        };
        flag = team->AddComponent<FakeFlag>();
        team->AddComponent<TeamCharacter>();
        team->SetActive(true);
        return bag;
    }

    // Destroys the team unit and the box buttons (the end of a session).
    void DestroyWallet() {
        engine::Destroy(team);
        engine::Destroy(&simpleBox->gameObject());
        engine::Destroy(&heroBox->gameObject());
        Step();
        bag = nullptr;
        flag = nullptr;
    }

    engine::TempFolder temp{"tovarin-wallet"};
    const std::string& folder = temp.string();
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    WalletTestTypes types;
    std::unique_ptr<engine::Player> player;
    long frames = 0;

    CardsManager* cards = nullptr;
    engine::GameObject* team = nullptr;
    BagAbility* bag = nullptr;
    FakeFlag* flag = nullptr;
    FakeLootBox* simpleBox = nullptr;
    FakeLootBox* heroBox = nullptr;

    std::vector<std::pair<CurrencyType, std::string>> counters;
    int stageUpdates = 0;
    std::vector<long> stageUpdateFrames;
};

}  // namespace Tovarin::wallet_test
