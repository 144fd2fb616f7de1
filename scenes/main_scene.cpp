/*
 * Builds the main scene in one pass and registers that pass with the scene manager. BuildMain
 * loads the content first, then creates the managers, the screens, the battlefield with the
 * player's abilities, the camera, the campaign and the battle objects, and after them the feature
 * pages. Results travel through a few locals, above all the content, the screens and the
 * battlefield, so a step can stand only after the one whose result it takes. Many objects are
 * created inactive, given their settings and then activated, and the root of the screens is
 * treated the same way near the end.
 */
#include "scenes/main_scene.h"

#include <memory>
#include <string>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/team_character.h"
#include "battle/camera/camera_unit.h"
#include "battle/camera/pan_zoom_ability.h"
#include "battle/camera/target_lerp_ability.h"
#include "battle/combat/ballistic.h"
#include "battle/feedback/crowd_particles_system.h"
#include "battle/feedback/money_particles_system.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "battle/styles/game_styles_content.h"
#include "battle/styles/game_styles_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/render/particle_system.h"
#include "engine/time/player_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/arena/arena_content.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/campaign/match_rewards_content.h"
#include "meta/campaign/match_rewards_manager.h"
#include "meta/cards/cards_content.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/editor/army_cell_drag_handler.h"
#include "meta/editor/inventory_panel.h"
#include "meta/editor/new_troops_effect.h"
#include "meta/editor/new_troops_effect_manager.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/heroes/hero_points_content.h"
#include "meta/hud/canvas_manager.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_boxes_content.h"
#include "meta/quests/quests_content.h"
#include "meta/shop/offers_content.h"
#include "meta/shop/shop_content.h"
#include "meta/trophyroad/trophy_road_content.h"
#include "meta/vip/vip_content.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/collection_screens.h"
#include "scenes/main_ad_placeholder.h"
#include "scenes/main_ads.h"
#include "scenes/main_analytics.h"
#include "scenes/main_animation.h"
#include "scenes/main_arena.h"
#include "scenes/main_arena_model.h"
#include "scenes/main_audio.h"
#include "scenes/main_card_shop.h"
#include "scenes/main_charges.h"
#include "scenes/main_first_purchase.h"
#include "scenes/main_heroes.h"
#include "scenes/main_hud.h"
#include "scenes/main_levels.h"
#include "scenes/main_looks.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_mine.h"
#include "scenes/main_missions.h"
#include "scenes/main_offers.h"
#include "scenes/main_pointer.h"
#include "scenes/main_publisher.h"
#include "scenes/main_quests.h"
#include "scenes/main_rate_us.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/main_settings.h"
#include "scenes/main_shop.h"
#include "scenes/main_shop_page.h"
#include "scenes/main_target_offers.h"
#include "scenes/main_team.h"
#include "scenes/main_trophy_road.h"
#include "scenes/main_tutorial.h"
#include "scenes/main_vip.h"
#include "scenes/unit_templates.h"
#include "shell/audio/audio_content.h"
#include "shell/audio/audio_manager.h"
#include "shell/config/config_loader.h"
#include "shell/levels/level_layout.h"
#include "shell/save/save_manager.h"
#include "shell/ui/screen_graph_loader.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

// The authored assets the scene's objects point at; they live as long as the scene does.
struct MainContent {
    // Members are initialised in the order they are declared, and later ones take earlier ones:
    // army reads animations and audio, team and styles read army, offers and vip read shop. A line
    // moved above one it depends on would be handed an object that is not constructed yet.
    AudioContent audio = AudioContent::LoadDefault();
    AnimationContent animations = AnimationContent::LoadDefault();
    // The address of audio is passed on here and to the team, so a MainContent has to stay where
    // it was built. BuildMain creates it on the heap and passes round the shared pointer, not
    // copies.
    ArmyContent army = LoadArmy(animations, engine::Localization::Instance(), &audio);
    PlayerTeamAssets team = LoadPlayerTeamAssets(army, animations, &audio);
    MatchRewardsContent matchRewards = MatchRewardsContent::LoadDefault();
    CardsContent cards = CardsContent::LoadDefault();
    GameStylesContent styles = GameStylesContent::LoadDefault(animations, army);
    HeroPointsContent heroPoints = HeroPointsContent::LoadDefault();
    ShopContent shop = ShopContent::LoadDefault();
    LootBoxesContent lootBoxes = LootBoxesContent::LoadDefault();
    OffersContent offers = OffersContent::LoadDefault(shop);
    QuestsContent quests = QuestsContent::LoadDefault();
    VipContent vip = VipContent::LoadDefault(shop);
    ArenaContent arena = ArenaContent::LoadDefault();
    TrophyRoadContent trophyRoad = TrophyRoadContent::LoadDefault();
    std::shared_ptr<const engine::StateGraph> mainScreen = ScreenGraphLoader::LoadMainScreen();
};

// Held by the game's Player, which frees it after the scene's objects are gone.
struct LoadedContent {
    // Shared, because callbacks made in BuildMain hold shares of their own. Assigning a new
    // content releases only this holder's share of the former one.
    std::shared_ptr<MainContent> content;
};

// The camera rig over the battlefield with its anchors: 0 the menu view, 1 the battle setup (the player's
// field), 2 the setup with the inventory open, 3 the battle (both fields).
CameraUnit* BuildCamera() {
    // The rig carries the position, and the camera, as its child, carries the tilt of 50 degrees.
    // Both movers below are given the rig's transform, so they work on one shared position and
    // leave the child's own offset alone.
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->transform().set_position(engine::Vector3(0, PanZoomAbility::rigHeight, -20));
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig);
    // Off until the targets and limits below are set, so that components which start on activation
    // find them in place.
    cameraObject->SetActive(false);
    cameraObject->transform().set_localRotation(engine::Quaternion::Euler(50, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_isMain(true);
    auto* unit = cameraObject->AddComponent<CameraUnit>();
    auto* lerp = engine::GameObject::Create("TargetLerp", cameraObject)->AddComponent<TargetLerpAbility>();
    lerp->camera = &rig->transform();
    // The setup views (1, and 2 while the inventory is open) stand far enough back to see the whole field.
    const engine::Vector3 anchors[] = {{0, PanZoomAbility::rigHeight, -30},
                                       {0, PanZoomAbility::rigHeight, -40},
                                       {0, PanZoomAbility::rigHeight, -42},
                                       {0, PanZoomAbility::rigHeight, -18}};
    // The order of adding gives the targets their numbers, so reordering the array changes which
    // view a number means; a fifth anchor also needs a higher loop bound. The anchors have no
    // parent: as children of the rig they would move along with it and could not serve as fixed
    // targets.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* anchor = engine::GameObject::Create("CameraAnchor" + std::to_string(i));
        anchor->transform().set_position(anchors[i]);
        lerp->AddTarget(&anchor->transform());
    }
    auto* panZoom = engine::GameObject::Create("PanZoom", cameraObject)->AddComponent<PanZoomAbility>();
    panZoom->t = &rig->transform();
    // The limits are for the rig. On z they run from -30 to 10: the battle anchor at -18 lies
    // inside and the menu anchor at -30 on the edge, while the setup anchors at -40 and -42 lie
    // beyond them.
    panZoom->minimum = engine::Vector3(-15, 0, -30);
    panZoom->maximum = engine::Vector3(15, 0, 10);
    panZoom->zoomSpeed = 1.0f;
    cameraObject->SetActive(true);
    return unit;
}

// The raw pointers in here serve only to wire objects that the engine has created; the content is
// what this function must keep alive itself. A new step belongs after the objects it reads and, if
// it adds buttons, before AddButtonSounds.
void BuildMain() {
    std::shared_ptr<MainContent> content = std::make_shared<MainContent>();
    // Stored before the first object is created, since the local share ends when this function
    // returns.
    engine::PerPlayer<LoadedContent>()->content = content;
    const ArmyContent& army = content->army;
    // Tells the level layouts which names are ordinary troops: an unknown name finds no type and
    // gives false, and a hero is found but gives false as well. The callback holds its own share
    // of the content, so it stays usable after this function returns, and it is in place before a
    // save or level is loaded below.
    LevelLayout::SetKnownSquadTypes([content](std::string_view name) {
        const ArmyContent::UnitType* type = content->army.FindType(std::string(name));
        return type && !type->info->IsHero();
    });

    // The save hub loads the four fixed documents as soon as it exists; everything below reads them.
    engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
    BuildAudio(content->audio);
    BuildPublisher();
    BuildAnimation(content->animations);
    // The wallet copies the saved purchase count into the card shop when it is constructed.
    content->cards.ApplyTo(*engine::GameObject::Create("RareInfoManager")->AddComponent<RareInfoManager>());
    // Has to stand before BuildBattlefield, whose callback adds the wallet that writes the
    // purchase count into it.
    engine::GameObject* cardsObject = engine::GameObject::Create("CardsManager");
    cardsObject->SetActive(false);
    std::vector<SquadInfoPtr> heroes;
    for (const std::shared_ptr<SquadInfo>& hero : army.heroInfos()) heroes.push_back(hero);
    content->cards.ApplyTo(*cardsObject->AddComponent<CardsManager>(), heroes);
    cardsObject->SetActive(true);
    // Models follow the chosen style of each side from the first unit on.
    engine::GameObject* stylesObject = engine::GameObject::Create("GameStylesManager");
    stylesObject->SetActive(false);
    auto* styles = stylesObject->AddComponent<GameStylesManager>();
    styles->playersGroup = army.FindSide("Player");
    styles->enemyGroup = army.FindSide("Enemy");
    // The first listed style is the default. With an empty list the manager keeps the value it was
    // constructed with.
    if (!content->styles.styles().empty()) styles->gameStyle = content->styles.styles().front();
    stylesObject->SetActive(true);

    // The screens stay inactive until the rest of the scene stands.
    MainScreens screens = BuildMainScreens(content->mainScreen, army.FindSide("Player"));
    BuildSettingsPage(screens);
    engine::Ref<CanvasManager> canvas = screens.canvasManager;
    // Built before the battlefield because the wallet is given both box buttons as it is added;
    // their ads are connected much later, after BuildAds.
    const MainLootBoxes lootBoxes = BuildLootBoxes(screens, content->lootBoxes, content->audio);

    BattlefieldOptions options;
    options.withArmyManager = true;
    // Captures screens by reference, so it may run only while this function is running.
    // BuildBattlefield does call it before it returns: the inventory and wallet it adds are
    // fetched from the player just below.
    options.addPlayerAbilities = [canvas, content, &screens, lootBoxes](engine::GameObject& team) {
        BuildPlayerTeam(team, content->team, screens);
        engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        // The top bar follows the wallet; the campaign strip is drawn once the wallet knows the level.
        auto* bag = engine::GameObject::Create("Bag", &team)->AddComponent<BagAbility>();
        // The canvas manager is held through a Ref and may be gone or unset; the wallet then
        // simply gets no counters.
        if (CanvasManager* frame = canvas.get()) bag->coinCounters = frame->CoinCounters();
        bag->simpleBox = static_cast<ILootBoxButton*>(lootBoxes.troopBox);
        bag->heroBox = static_cast<ILootBoxButton*>(lootBoxes.heroBox);
        // A static call, made while this scene has no LevelsManager object yet; that one is
        // created further down.
        LevelsManager::InstallWalletHooks(*bag);
    };
    Battlefield battlefield = BuildBattlefield(army, content->animations, options);

    // The army editor of the setup page: inventory tiles, drags from the panel and from the cells.
    engine::GameObject* inventoryObject = engine::GameObject::Create("InventoryManager");
    inventoryObject->SetActive(false);
    auto* inventory = inventoryObject->AddComponent<InventoryManager>();
    InstallArmyEditorHooks(*inventory);
    // Both abilities come from the callback above, so this wiring cannot move ahead of
    // BuildBattlefield.
    inventory->playerInventory = battlefield.player->GetAbility<InventoryAbility>();
    inventory->playerBag = battlefield.player->GetAbility<BagAbility>();
    inventory->squadsContainer = screens.inventoryList;
    inventory->inventoryPanel = screens.inventoryPanel;
    // The function describes a single tile, and the manager gets the finished template to make its
    // tiles from. The rect transform is ensured first because the size is set on it.
    inventory->squadInfo = engine::Template("SquadTile", [](engine::GameObject& object) {
        engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(150, 150));
        object.AddComponent<engine::CanvasGroup>();
        object.AddComponent<engine::Image>();
        object.AddComponent<SquadInfoUI>();
    });
    inventoryObject->SetActive(true);
    // Takes no settings, so unlike its neighbours it can be created active.
    engine::GameObject::Create("CellDragHandler")->AddComponent<ArmyCellDragHandler>();
    engine::GameObject* effectsObject = engine::GameObject::Create("NewTroopsEffects");
    effectsObject->SetActive(false);
    effectsObject->AddComponent<NewTroopsEffectManager>()->newTroopsEffectTemplate =
        engine::Template("NewTroopsEffect", [](engine::GameObject& object) {
            object.AddComponent<Ballistic>();
            object.AddComponent<engine::ParticleSystem>();
            object.AddComponent<NewTroopsEffect>();
        });
    effectsObject->SetActive(true);

    CameraUnit* camera = BuildCamera();
    // Kept inactive until the camera, the music and the battle hooks are set, so that the first
    // state it enters already has its view and sound.
    engine::GameObject* controllerObject = engine::GameObject::Create("GameStateController");
    controllerObject->SetActive(false);
    auto* gameStates = controllerObject->AddComponent<GameStateController>();
    gameStates->cameraUnit = camera;
    gameStates->menuMusic = content->audio.FindMusic("menuMusic");
    gameStates->battleSetupMusic = content->audio.FindMusic("battleSetupMusic");
    gameStates->battleMusic = content->audio.FindMusic("battleMusic");
    gameStates->afterBattleMusic = content->audio.FindMusic("afterBattleMusic");
    gameStates->pauseMusic = content->audio.FindMusic("pauseMusic");
    gameStates->menuAmbient = content->audio.FindClip("ambient_menu");
    // Static as well: the hooks go in before the controller is activated, although the
    // BattleManager object is only created later.
    BattleManager::InstallGameStateHooks(*gameStates);
    controllerObject->SetActive(true);
    // The war manager came with the battlefield and is not created here, so its clips are added
    // afterwards, before a battle can be started.
    battlefield.war->winClip = content->audio.FindClip("battle_win");
    battlefield.war->loseClip = content->audio.FindClip("battle_lose");

    // The campaign: the reward schedule, the levels and their loader.
    engine::GameObject* rewardsObject = engine::GameObject::Create("MatchRewardsManager");
    rewardsObject->SetActive(false);
    content->matchRewards.ApplyTo(*rewardsObject->AddComponent<MatchRewardsManager>());
    rewardsObject->SetActive(true);

    engine::GameObject* campaignObject = engine::GameObject::Create("LevelsManager");
    campaignObject->SetActive(false);
    auto* campaign = campaignObject->AddComponent<LevelsManager>();
    // The stages were made with the screens; the campaign only refers to them, in the order of the
    // strip.
    for (StageInfo* stage : screens.stages) campaign->stageInfos.emplace_back(stage);
    // Names the same sprite that the flying coins use below, so a renamed icon has to change in
    // both places.
    campaign->softCurrencyIcon = [] { return std::string("Icon_Coin"); };
    campaignObject->SetActive(true);
    BuildLevels();

    engine::GameObject* battleObject = engine::GameObject::Create("BattleManager");
    battleObject->SetActive(false);
    auto* battle = battleObject->AddComponent<BattleManager>();
    battle->player = battlefield.player;
    battle->enemy = battlefield.enemy;
    // The battle asks the campaign for its enemy setup, which is why the LevelsManager is created
    // first.
    battle->enemySetupSource = campaign;
    battleObject->SetActive(true);
    BuildHeroes(battlefield, content->heroPoints);
    BuildCharges();

    // Battle feedback: the coin tally over the enemy's deaths and the dust of crowded melee.
    engine::GameObject* moneyObject = engine::GameObject::Create("MoneyParticlesSystem");
    moneyObject->SetActive(false);
    auto* money = moneyObject->AddComponent<MoneyParticlesSystem>();
    money->moneyText = screens.moneyText;
    // Set to the enemy's side alone, so the player's own losses add no coins to the tally.
    money->enemyGroup = battlefield.enemySide;
    money->moneyTemplate = engine::Template("Coin", [](engine::GameObject& coin) {
        engine::RectTransform::Ensure(coin);
        coin.AddComponent<engine::Image>()->sprite = "Icon_Coin";
    });
    // The CameraUnit and the Camera sit on the same object, so the unit returned by BuildCamera is
    // enough to reach the camera.
    money->mainCamera = engine::Ref<engine::Camera>(camera->gameObject().GetComponent<engine::Camera>());
    money->canvas = screens.canvas;
    money->moneyParent = screens.moneyParent;
    moneyObject->SetActive(true);
    // The result page is given the whole object and not the component.
    screens.resultPage->moneyParticles = moneyObject;

    engine::GameObject* crowdObject = engine::GameObject::Create("CrowdParticlesSystem");
    crowdObject->SetActive(false);
    auto* crowd = crowdObject->AddComponent<CrowdParticlesSystem>();
    crowd->particleTemplate = engine::Template("Dust", [](engine::GameObject& object) {
        auto* emitter = object.AddComponent<engine::ParticleSystem>();
        // Without this a fresh copy of the template would emit as soon as it woke, and not when
        // the crowd system asks for dust.
        emitter->main().playOnAwake = false;
        emitter->main().startLifetime = 1.5f;
    });
    // The grid spans 30 units on x and 66 on z, centred on the origin. Fighting outside it has no
    // cell to raise dust in.
    crowd->gridStartX = -15;
    crowd->gridStartZ = -33;
    crowd->gridEndX = 15;
    crowd->gridEndZ = 33;
    crowdObject->SetActive(true);

    // The scenery the styles name, and the collection screen with the style buttons.
    BuildStyleScenery(content->styles);
    BuildCollectionScreens(screens, content->styles, &content->animations);
    BuildMainHud(screens, battlefield);
    BuildCardShop(screens);
    // Follows BuildCardShop because it works on the card shop's window.
    BuildRewardWindows(screens, content->audio);
    BuildAds(screens);
    // The boxes have existed since the screens were built, but the ads they connect to only since
    // the line above.
    ConnectLootBoxAds(lootBoxes);
    BuildShop(screens, content->shop, army);
    BuildShopPage(screens);
    BuildOffers(screens, content->offers);
    BuildTargetOffers(screens);
    BuildFirstPurchase(screens);
    BuildAdPlaceholder();
    BuildMine(screens, content->animations);
    BuildQuests(screens, content->quests, army);
    BuildMissions(screens);
    BuildVip(screens, content->vip);
    // The arena's data comes before its pages, which BuildArenaPages adds a few steps further
    // down.
    BuildArenaModel(content->arena);
    BuildTrophyRoad(screens, content->trophyRoad, army);
    BuildRateUs(screens);
    BuildAnalytics(screens);
    BuildArenaPages(screens);

    // Comes after the page builders so that the buttons they added under the root are there to
    // receive a sound.
    AddButtonSounds(*screens.root, content->audio);
    BuildLooks(screens);
    BuildPointerInput(screens);
    // From here the pages can wake and run, so whatever they read on waking has to be set above
    // this line.
    screens.root->SetActive(true);
    // Runs after the activation and so meets live screens.
    BuildTutorial(screens, battlefield.enemySide);
}

}  // namespace

// Stores only the builder; nothing is created until the manager builds the scene of this name. The
// scene argument is unused because BuildMain creates its objects through the engine's static
// calls.
void RegisterMainScene(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kMainSceneName, [](engine::Scene&) { BuildMain(); });
}

}  // namespace Tovarin::Scenes
