/*
 * Builds a small running campaign for tests and gives them readers that turn its state into short
 * strings. Constructing CampaignWorld writes the save files, starts the Player, builds the scene
 * objects in dependency order and steps one frame. Components with hand-filled fields are added to
 * inactive objects and switched on once wired. ResultPageRig is made on top of a living world and
 * adds a page for LevelsManager::GetResult to fill.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a main-scene slice for the
// campaign over the army fixture's data folder and types: the registries, the war, the saves, the
// player's team unit with the wallet and a full field, the enemy's team unit, the army registry, the coin
// tally, the match rewards and the levels manager with its ten stage tiles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_field_test_fixture.h"
#include "battle/army/army_manager.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/inventory_ability.h"
#include "battle/feedback/money_particles_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/campaign/match_rewards_manager.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/campaign/stage_info.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/levels/level_layout.h"

namespace Tovarin::campaign_test {

using army_test::kFrame;
using UniqueMatchReward = MatchRewardsManager::UniqueMatchReward;

// Width of one reward picture on a stage tile.
constexpr float kRewardIconWidth = 40;

// The campaign's types registered; after the army fixture's.
struct CampaignTestTypes {
    CampaignTestTypes() { RegisterMetaCampaignTypes(); }
};

// A level with the given squads at the given cells; every other cell empty.
struct PlacedSquad {
    // Index into the level's squads, counted row by row on a field seven cells wide: cell 9 is row
    // 1, column 2.
    int cell;
    SquadInfoPtr type;
    int level;
};

// Cells aren't range-checked, so each must lie within the level's array. If two entries name the
// same cell, the later one stays.
inline LevelsManager::Level MakeLevel(const std::vector<PlacedSquad>& squads) {
    LevelsManager::Level level;
    for (const PlacedSquad& placed : squads)
        level.squads[static_cast<size_t>(placed.cell)] = Squad(placed.type, placed.level);
    return level;
}

// One run of the game with the campaign at a chosen level; the swordsman is found. The schedule is
// [TroopsChest, Money, Crystals] with a flat money curve of 3 (3000 coins).
class CampaignWorld {
  public:
    struct Team {
        TeamCharacter* unit = nullptr;
        ArmyFieldAbility* field = nullptr;
    };
    // Direct handles to the parts of one stage tile, so a test can read what StageInfo::Setup did
    // to each part without searching the scene.
    struct Tile {
        StageInfo* stage = nullptr;
        engine::Image* background = nullptr;
        engine::Text* levelText = nullptr;
        engine::GameObject* squadView = nullptr;
        engine::Image* squadImage = nullptr;
        engine::GameObject* levelView = nullptr;
        engine::GameObject* rewardInfo = nullptr;
        engine::RectTransform* rewardsLayout = nullptr;
    };

    explicit CampaignWorld(int currentLevel = 0) {
        std::filesystem::create_directories(folder.path + "/data");
        // The files are written before the Player and the SaveManager exist, so the chosen
        // progress is on disk whenever the saves are read. The level is spliced in as a number:
        // CampaignWorld(12) starts from a save that has reached level 12, and its ten tiles then
        // stand for levels 10 to 19.
        engine::File::WriteAllText(
            folder.path + "/data/main.json",
            R"({"softCoin":0,"hardCoin":0,"doubleCoin":0,"flagPosition":{"x":0.0,"y":0.0,"z":0.0},)"
            R"("simpleBoxCount":0,"heroBoxCount":0,"currentLevel":)" +
                std::to_string(currentLevel) + R"(,"cardsBoughtCount":0,"firstPurchase":false})");
        // The swordsman is found from the start.
        engine::File::WriteAllText(folder.path + "/data/army.json",
                                   R"({"squads":[],"foundSquads":[{"name":"Swordsman","level":0}]})");
        player = std::make_unique<engine::Player>();

        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        BattlefieldAssets assets(playerSide, enemySide);
        assets.troops = {swordsman, archer, spearman, cavalry};
        BattlefieldOptions options;
        // Starts from no parts at all and adds only the war and the two teams, so the campaign
        // tests don't depend on the rest of a battlefield.
        options.parts = BattlefieldParts::None();
        options.parts.war = true;
        options.parts.teams = true;
        options.withArmyManager = true;
        // No LevelsManager exists yet when the wallet hook is installed. That works because the
        // hook looks the instance up each time it is called instead of keeping a pointer.
        options.addPlayerAbilities = [](engine::GameObject& team) {
            LevelsManager::InstallWalletHooks(*team.AddComponent<BagAbility>());
            engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        };
        Battlefield field = BuildBattlefield(assets, options);
        war = field.war;
        ours.unit = field.player;
        ours.field = field.playerField;
        theirs.unit = field.enemy;
        theirs.field = field.enemyField;
        army = field.armyManager;

        coins = engine::GameObject::Create("MoneyParticles")->AddComponent<MoneyParticlesSystem>();

        engine::GameObject* rewardsObject = engine::GameObject::Create("MatchRewardsManager");
        // Inactive while the schedule, sprites and curve are filled in, so the component already
        // has its data when it is activated. The campaign and the battle below follow the same
        // pattern.
        rewardsObject->SetActive(false);
        matchRewards = rewardsObject->AddComponent<MatchRewardsManager>();
        matchRewards->matchRewardsList = {UniqueMatchReward::TroopsChest, UniqueMatchReward::Money,
                                          UniqueMatchReward::Crystals};
        matchRewards->rewardSprites = {{UniqueMatchReward::TroopsChest, "Chest"},
                                       {UniqueMatchReward::Money, "Coins"},
                                       {UniqueMatchReward::Crystals, "Gems"}};
        matchRewards->extraMoneyRewardPer10LevelsCurve = engine::AnimationCurve::Constant(0, 100, 3);
        rewardsObject->SetActive(true);

        engine::GameObject* campaignObject = engine::GameObject::Create("LevelsManager");
        campaignObject->SetActive(false);
        campaign = campaignObject->AddComponent<LevelsManager>();
        // The order of the tiles matters: UpdateStages gives stageInfos[i] the level i places
        // after the start of the current block. The tiles vector keeps the same order, so tiles[3]
        // shows level 13 when the current level is 12.
        for (int i = 0; i < LevelsManager::kStageCount; ++i) {
            tiles.push_back(MakeTile(i, campaignObject));
            campaign->stageInfos.emplace_back(tiles.back().stage);
        }
        campaignObject->SetActive(true);

        engine::GameObject* battleObject = engine::GameObject::Create("BattleManager");
        battleObject->SetActive(false);
        battle = battleObject->AddComponent<BattleManager>();
        battle->player = ours.unit;
        battle->enemy = theirs.unit;
        // The campaign is plugged in as the source of the enemy's army, so it has to be created
        // before this line.
        battle->enemySetupSource = campaign;
        battleObject->SetActive(true);

        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        // The first frame runs here, so a test body starts with a world that has already been
        // stepped once. An object created later, such as the level loader, needs a Step of its
        // own.
        Step();
    }
    // Ends the Player before any member is destroyed. Left to the reverse order of declaration,
    // the troop types and sides declared after it would be released first, while the scene was
    // still alive.
    ~CampaignWorld() { player.reset(); }
    CampaignWorld(const CampaignWorld&) = delete;
    CampaignWorld& operator=(const CampaignWorld&) = delete;

    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // Read from the player's unit, where addPlayerAbilities put it. LevelsManager::Bag asks the
    // InventoryManager first, so a test can compare the two paths.
    BagAbility* Bag() const { return ours.unit->GetComponent<BagAbility>(); }

    // "Swordsman 1" per cell holding a level-1 swordsman squad, "-" per empty cell.
    static std::vector<std::string> Describe(const ArmyFieldAbility* field) {
        std::vector<std::string> cells;
        for (const engine::Ref<ArmyCell>& cell : field->armyCells)
            cells.push_back(army_test::ArmyWorld::Describe(cell.get()));
        return cells;
    }
    // One entry per cell of the seven by seven field. Comparing this with Describe therefore
    // checks the number of cells as well as their content.
    static std::vector<std::string> Empty() { return std::vector<std::string>(49, "-"); }

    // Test state first: the data folder and stored settings outlive the world; statics are reset before
    // the Player is made.
    army_test::TempDataFolder folder;
    engine::SettingsStore settings;
    // Refers to the store above it, so it must be declared after it; it is then also destroyed
    // before it.
    engine::SettingsStore::Scope settingsScope{settings};
    army_test::ArmyTestTypes freshArmy;
    CampaignTestTypes freshCampaign;
    std::unique_ptr<engine::Player> player;

    // Member initialisers run before the constructor's body, so the sides and troop types are
    // ready when the battlefield assets take them. The Player is declared earlier but stays null
    // until that body makes it.
    CharactersGroupPtr playerSide = army_test::MakeSide("Player");
    CharactersGroupPtr enemySide = army_test::MakeSide("Enemy");
    std::shared_ptr<SquadInfo> swordsman = Type("Swordsman");
    std::shared_ptr<SquadInfo> archer = Type("Archer");
    std::shared_ptr<SquadInfo> spearman = Type("Spearman");
    std::shared_ptr<SquadInfo> cavalry = Type("Cavalry");

    // Plain pointers into the scene, which the world doesn't delete. Don't use them once the
    // Player has been reset.
    WarManager* war = nullptr;
    Team ours;
    Team theirs;
    ArmyManager* army = nullptr;
    MoneyParticlesSystem* coins = nullptr;
    MatchRewardsManager* matchRewards = nullptr;
    LevelsManager* campaign = nullptr;
    BattleManager* battle = nullptr;
    std::vector<Tile> tiles;

  private:
    // Both icon names are derived from the type name, so a picture found on a tile tells which
    // troop it shows: "Archer" gives "Icon_Archer" and "Icon_Archer_Disabled".
    static std::shared_ptr<SquadInfo> Type(const std::string& name) {
        std::shared_ptr<SquadInfo> info = army_test::MakeType(name, {{4}, {3, 4, 5}});
        info->icon = "Icon_" + name;
        info->disabledIcon = "Icon_" + name + "_Disabled";
        return info;
    }

    // The parent is the campaign's object, still inactive at this point, so every tile is
    // completely wired before the whole tree is switched on.
    static Tile MakeTile(int index, engine::GameObject* parent) {
        Tile tile;
        engine::GameObject* object = engine::GameObject::Create("Stage " + std::to_string(index), parent);
        engine::RectTransform::Ensure(*object);
        tile.background = object->AddComponent<engine::Image>();
        tile.stage = object->AddComponent<StageInfo>();
        tile.stage->background = tile.background;
        // The three names differ so that a test can tell a current, a passed and a future stage
        // apart by the picture alone.
        tile.stage->currentIcon = "Tile_Current";
        tile.stage->passedIcon = "Tile_Passed";
        tile.stage->futureIcon = "Tile_Future";

        tile.levelText = engine::GameObject::Create("Level", object)->AddComponent<engine::Text>();
        tile.stage->levelText = tile.levelText;
        tile.squadView = engine::GameObject::Create("SquadView", object);
        tile.squadImage =
            engine::GameObject::Create("SquadImage", tile.squadView)->AddComponent<engine::Image>();
        tile.stage->squadView = tile.squadView;
        tile.stage->squadImage = tile.squadImage;
        tile.levelView = engine::GameObject::Create("LevelView", object);
        tile.stage->levelView = tile.levelView;

        tile.rewardInfo = engine::GameObject::Create("RewardInfo", object);
        engine::RectTransform::Ensure(*tile.rewardInfo)->set_sizeDelta({10, 30});
        tile.stage->rewardInfo = tile.rewardInfo;
        engine::GameObject* layout = engine::GameObject::Create("Rewards", tile.rewardInfo);
        tile.rewardsLayout = engine::RectTransform::Ensure(*layout);
        layout->AddComponent<engine::HorizontalLayoutGroup>();
        // Makes the row's width follow its content, so it changes with the number of reward icons
        // placed in it.
        layout->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        tile.stage->rewardsLayoutRect = tile.rewardsLayout;
        // Authored hidden: a tile shows only the copies it makes.
        tile.stage->rewardIcon = engine::Template(
            "RewardIcon",
            [](engine::GameObject& icon) {
                // A fixed size gives each copied icon a known width, which tests can use to work
                // out the layout they expect.
                engine::RectTransform::Ensure(icon)->set_sizeDelta({kRewardIconWidth, kRewardIconWidth});
                icon.AddComponent<engine::Image>();
            },
            false);
        return tile;
    }
};

// The result page with a reward view of a picture and a count text.
class ResultPageRig {
  public:
    // Needs a living CampaignWorld: the page is created in that world's scene and shares its
    // player side.
    explicit ResultPageRig(const CampaignWorld& world) {
        engine::GameObject* object = engine::GameObject::Create("ResultPage");
        object->SetActive(false);
        page = object->AddComponent<ResultPage>();
        page->playersGroup = world.playerSide;
        page->rewardsContainer = &engine::GameObject::Create("Rewards", object)->transform();
        // The picture sits on the view itself and the text on a child. GetResult finds both,
        // because it searches the view together with its children.
        page->rewardTemplate = engine::Template("RewardView", [](engine::GameObject& view) {
            view.AddComponent<engine::Image>();
            engine::GameObject::Create("Count", &view)->AddComponent<engine::Text>();
        });
        object->SetActive(true);
    }

    // "<picture> <text>" per reward view shown.
    std::vector<std::string> Views() const {
        // GetResult writes the count with a leading "x", so a reward with the icon "Coins" and a
        // count of 3000 reads "Coins x3000".
        std::vector<std::string> views;
        for (const engine::Ref<engine::GameObject>& view : page->rewardObjects)
            views.push_back(view->GetComponent<engine::Image>()->sprite + " " +
                            view->GetComponentInChildren<engine::Text>()->text());
        return views;
    }

    ResultPage* page = nullptr;
};

}  // namespace Tovarin::campaign_test
