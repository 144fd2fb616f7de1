/*
 * Plays battles by itself by tapping the game's own buttons with one simulated finger.
 * Autoplay::Run boots the game and then calls Session::Step until it returns false; each step
 * advances the game by a frame, reads the current page and picks the tap or drag that page needs.
 * A gesture may last several frames and its follow-up runs once it is over, so the effect of a tap
 * is read there and not where it was pressed. One record collects a battle from the war's events,
 * the setup page and the result page, until FinishBattle reports and clears it.
 */
#include "app/autoplay.h"
#include "app/autoplay_arena.h"
#include "app/autoplay_boot.h"
#include "app/autoplay_heroes.h"
#include "app/autoplay_mine.h"
#include "app/autoplay_missions.h"
#include "app/autoplay_quests.h"
#include "app/autoplay_trophy_road.h"
#include "app/autoplay_tutorial.h"
#include "app/autoplay_videos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/hero_ability.h"
#include "battle/team/flag_ability.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/cards/cards_manager.h"
#include "meta/editor/army_edit_model.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/lootbox/loot_box.h"
#include "meta/missions/missions_manager.h"
#include "meta/rateus/rate_us_page.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/product_info_ui.h"
#include "meta/shop/shop_manager.h"
#include "meta/vip/vip_daily_bonus_panel.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/collection_heroes.h"
#include "scenes/collection_screens.h"
#include "scenes/main_arena.h"
#include "scenes/main_card_shop.h"
#include "scenes/main_heroes.h"
#include "scenes/main_hud.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_missions.h"
#include "scenes/main_pointer.h"
#include "scenes/main_quests.h"
#include "scenes/main_rate_us.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/main_trophy_road.h"
#include "scenes/main_vip.h"
#include "shell/save/save_manager.h"
#include "shell/save/save_writes.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Between two presses of a button: a player's tap, and more than the screens' switch lock.
constexpr double kPressInterval = 0.3;
// How long the result page is looked at before continuing, and the setup page before editing.
constexpr double kResultReadSeconds = 0.5;
// The shop page and the box panel wait this long too before they are touched.
constexpr double kSetupLookSeconds = 0.5;
// Game seconds the home page looks at its box buttons before it plays.
constexpr double kBoxLookSeconds = 1.0;
// Game seconds into a war before the rally flag is placed: the armies have met by then.
constexpr double kFlagPlaceSeconds = 2.0;
// The player's front row, middle cell: the flag goes just ahead of the player's lines.
constexpr int kFlagCell = 3;

// Rounds to one decimal for the printed lines: 12.34 reads "12.3".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// Looked up anew for each use and never kept. It is null while there is no battle manager, no
// player or no bag on the player, so callers test it.
BagAbility* Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* player = battle ? battle->player.get() : nullptr;
    return player ? player->GetAbility<BagAbility>() : nullptr;
}

}  // namespace

// The state of one run, from the end of the boot to the summary. Its event handlers and follow-ups
// capture this, so it must stay at one address and must not outlive the Autoplay it refers to.
class Autoplay::Session {
  public:
    Session(Autoplay& owner) : owner(owner) {}
    ~Session() {
        // The handlers write into this session's fields, and the objects they listen to may live
        // longer than it does, so every connection is cut before the fields go.
        for (engine::Connection& connection : connections) connection.Disconnect();
        for (engine::Connection& connection : battleConnections) connection.Disconnect();
    }

    // False when the run must stop; `exitCode` tells why.
    bool Step() {
        // Asked before the frame is run. exitCode stays 0 here, so a requested stop still ends
        // with the summary.
        if (owner.options.stopRequested && owner.options.stopRequested()) return false;
        // The frame runs first: the clock, the page and the events used below are those after it,
        // and a touch fed in this call is for the next one.
        owner.player.Step(owner.options.frameTime);
        double now = engine::Time::time();
        if (!Subscribe()) return Stall("the battlefield has no war manager");
        // The follow-up of a finished gesture runs inside this call, before the page is read, so
        // what it changes already counts in this step.
        bool touching = FeedGesture();
        UIStateController* screens = UIStateController::Instance();
        UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
        std::string page = state ? state->name : "";
        // Every change of page starts the clock again, so the waits and the cap measure the
        // present visit only. Without a current state the name is empty, and that is timed as
        // well. A name that is not empty proves that screens is not null, which the branches below
        // rely on.
        if (page != lastPage) {
            lastPage = page;
            pageSince = now;
        }
        // One finger: nothing else is touched until its gesture is over.
        if (touching) return CheckPageCap(page, now);
        if (videos.Busy([&](engine::Button& button) { return Tap(button, now); }))
            return CheckPageCap(page, now);
        // Done ahead of the tutorial, which may take the step and return early; the finished
        // battle must be counted, and its record cleared, before anything else on the home page
        // goes by played.
        if (page == "HomePage" && resultSeen) FinishBattle();
        if (tutorial.Step(
                page,
                [&](engine::Button& b, std::function<void()> done) { return Tap(b, now, std::move(done)); },
                owner.out))
            return CheckPageCap(page, now);

        // The tasks are tried in this order, and the first that is busy ends the step. Shop,
        // quests, heroes and trophy road stand before the end-of-run test, so they still get their
        // turn after the last battle. Arena, boxes, VIP bonus and missions stand after it and are
        // left alone once the count is reached.
        if (page == "HomePage") {
            if (resultSeen) FinishBattle();
            // A rate-us prompt over the home page is answered "later".
            if (RateUsPromptOpen() && Press(*screens, Scenes::kRateUsPage, Scenes::kRateUsLaterButton, now,
                                            [this] { owner.out << "Rate us: later" << std::endl; }))
                return CheckPageCap(page, now);
            auto press = [&](const char* name) { return Press(*screens, page, name, now); };
            if (mine.Step(now, press, owner.out)) return CheckPageCap(page, now);
            // Once, with the first battle's pay: a bundle from the shop.
            if (played > 0 && !shopVisited && ShopTile()) {
                // Set only when the tap was really made; one refused by the tap interval is tried
                // again in a later step. The flag is not cleared between battles, so there is one
                // visit in a run.
                if (Press(*screens, page, Scenes::kShopButton, now)) shopVisited = true;
                return CheckPageCap(page, now);
            }
            // Quest rewards after the shop visit, so the bundle is chosen from the battle's pay alone.
            const bool shopDone = shopVisited || played >= owner.options.battles;
            // With three battles and never a tile the wallet can pay, this stays false until
            // played is 3, and the quests, heroes and trophy road then get their turn just before
            // the run ends.
            if (shopDone && quests.OnHomePage(press)) return CheckPageCap(page, now);
            auto pressThen = [&](const char* name, std::function<void()> done) {
                return Press(*screens, page, name, now, std::move(done));
            };
            if (shopDone && heroes.OnHomePage(pressThen)) return CheckPageCap(page, now);
            if (shopDone && road.OnHomePage(press)) return CheckPageCap(page, now);
            // The normal end of a run: exitCode is still 0, so Run goes on to the summary.
            if (played >= owner.options.battles) return false;
            if (arena.OnHomePage(press)) return CheckPageCap(page, now);
            if (OpenDueBox(*screens, page, now)) return CheckPageCap(page, now);
            if (VipBonusWaits(*screens, page) && Press(*screens, page, Scenes::kVipBonusButton, now))
                return CheckPageCap(page, now);
            // A mission a day once the campaign has passed the Normal track's first level: a new player
            // learns on the campaign first.
            LevelsManager* campaign = LevelsManager::Instance();
            // CurrentLevel counts from 0, as the + 1 wherever it is printed shows. Without a
            // levels manager the missions stay closed.
            const bool missionsOpen =
                campaign && campaign->CurrentLevel() > static_cast<int>(DifficultyMode::Normal);
            if (missions.OnHomePage(missionsOpen, press)) return CheckPageCap(page, now);
            // What is left when nothing else was busy. The result is not needed: a refused tap is
            // simply tried again in the next step.
            Press(*screens, page, Scenes::MainScreens::kPlayButton, now);
        } else if (page == Scenes::CollectionScreens::kPage || page == Scenes::kHeroViewPage) {
            auto pressThen = [&](const char* name, std::function<void()> done) {
                return Press(*screens, page, name, now, std::move(done));
            };
            if (page == Scenes::kHeroViewPage)
                heroes.OnHeroView(pressThen, owner.out);
            else
                heroes.OnCollectionPage(pressThen, [&](engine::Button& button, std::function<void()> done) {
                    return Tap(button, now, std::move(done));
                });
        } else if (page == Scenes::kMissionsPage) {
            missions.OnMissionsPage([&](const char* name) { return Press(*screens, page, name, now); });
        } else if (page == Scenes::kArenaPage) {
            // A battle may end on this page without passing the home page. It has to be counted
            // before played is compared below, or the arena would be told that one more battle is
            // wanted.
            if (resultSeen) FinishBattle();
            arena.OnArenaPage([&](const char* name) { return Press(*screens, page, name, now); },
                              [&](engine::Button& button, std::function<void()> done) {
                                  return Tap(button, now, std::move(done));
                              },
                              played < owner.options.battles);
        } else if (page == Scenes::kQuestsWindow) {
            quests.OnQuestsWindow([&](const char* name) { return Press(*screens, page, name, now); },
                                  [&](engine::Button& button, std::function<void()> done) {
                                      return Tap(button, now, std::move(done));
                                  },
                                  owner.out);
        } else if (page == Scenes::kTrophyRoadPage) {
            road.OnRoadPage([&](const char* name) { return Press(*screens, page, name, now); },
                            [&](engine::Button& button, std::function<void()> done) {
                                return Tap(button, now, std::move(done));
                            },
                            owner.out);
        } else if (page == "BattleSettingsPage") {
            // EditArmy is true only when no purchase or merge is left to do, so the fight button
            // is not reached in a step that starts a drag. The order of the test keeps EditArmy
            // from running during the look time.
            if (now - pageSince < kSetupLookSeconds || !EditArmy(*screens, page, now))
                return CheckPageCap(page, now);
            // What the battle pays is counted from here, after the card shop.
            if (!walletBefore) {
                // Filled once per battle, although the fight button may be tried in several steps.
                // Without a wallet it stays empty, and FinishBattle then leaves the earned amounts
                // as they are in a new record.
                if (BagAbility* wallet = Wallet())
                    walletBefore = std::make_pair(wallet->SoftCoin.Value(), wallet->HardCoin.Value());
                if (LevelsManager* campaign = LevelsManager::Instance())
                    record.level = campaign->CurrentLevel() + 1;
                record.mission = missions.OnSetupPage();
            }
            Press(*screens, page, Scenes::MainScreens::kFightButton, now);
        } else if (page == "FightPage") {
            // Two clocks apply here. Until the war's Started event the page cap runs from the
            // moment the page appeared; after it the war cap runs from warStart. A long fight
            // would otherwise be taken for a page that stands still.
            if (warStarted && !CheckWarCap(now)) return false;
            if (!warStarted && now - pageSince > owner.options.pageCapSeconds)
                return Stall("battle " + std::to_string(played + 1) + " never started (is a field empty?)");
            if (warStarted) UseBattleControls(*screens, page, now);
            return true;
        } else if (page == Scenes::kShopPage) {
            // BuyFromShop is true when it has tapped or must wait for the tap interval, and the
            // page is then left open for a later step. When it finds nothing to buy, or an attempt
            // was already made, the back button is pressed.
            if (now - pageSince >= kSetupLookSeconds && (shopBuyTried || !BuyFromShop(now)))
                Press(*screens, page, Scenes::MainScreens::kBackButton, now);
        } else if (page == Scenes::kLootBoxPanelPage) {
            // A box that is not due yet (the troop-box tutorial opens its panel): no gems or video for it.
            if (now - pageSince >= kSetupLookSeconds)
                Press(*screens, page, Scenes::MainScreens::kBackButton, now,
                      [this] { owner.out << "Closed the box panel: the box is not due yet" << std::endl; });
        } else if (page == Scenes::kNewCardsPage) {
            Press(*screens, page, Scenes::kNewCardsClaimButton, now);
        } else if (page == Scenes::kLuckyTimePage) {
            // The free pick, then on without paying gems.
            if (!Press(*screens, page, Scenes::kLuckyContinueButton, now))
                Press(*screens, page, Scenes::kLuckyCardButton, now,
                      [this] { owner.out << "Lucky time: took the free card" << std::endl; });
        } else if (page == Scenes::kVipBonusPage) {
            // The follow-up runs only if the tap was made, so refused presses print nothing.
            Press(*screens, page, Scenes::kVipClaimButton, now,
                  [this] { owner.out << "VIP bonus: claimed" << std::endl; });
        } else if (page == "PausePage") {
            Press(*screens, page, Scenes::MainScreens::kResumeButton, now);
        } else if (page == "ResultPage") {
            ResultPage* result = screens->gameObject().GetComponentInChildren<ResultPage>(true);
            // The page must report itself shown and must also have been up for the reading time;
            // until then neither the wallet is read nor Continue pressed.
            if (result && result->isAllreadyShown && now - pageSince >= kResultReadSeconds) {
                // Done on the first step that gets here, while Continue may take several. The
                // wallet is read now, before purchases or rewards on later pages can change it,
                // and FinishBattle works from these numbers.
                if (!resultSeen) {
                    resultSeen = true;
                    if (BagAbility* wallet = Wallet()) {
                        record.coinsAfter = wallet->SoftCoin.Value();
                        record.gemsAfter = wallet->HardCoin.Value();
                    }
                }
                Press(*screens, page, Scenes::MainScreens::kContinueButton, now);
            }
        }
        return CheckPageCap(page, now);
    }

    // A step that taps nothing is normal, since a button may be hidden or the tap interval not
    // over. Only a page name that stays the same for longer than pageCapSeconds is a stall. Taps
    // do not restart that clock, so endless tapping on one page ends the run too.
    bool CheckPageCap(const std::string& page, double now) {
        // A war outlasts the page cap; it has its own.
        if (page == "FightPage" && warStarted) return CheckWarCap(now);
        if (now - pageSince > owner.options.pageCapSeconds)
            return Stall("the page \"" + page + "\" stood still for " +
                         Seconds(owner.options.pageCapSeconds) + " game seconds");
        return true;
    }

    // Needs warStarted, because warStart means nothing before it. The message names played + 1, as
    // played counts finished battles: with two finished, the one that hangs is battle 3.
    bool CheckWarCap(double now) {
        if (now - warStart > owner.options.warCapSeconds)
            return Stall("battle " + std::to_string(played + 1) + " did not end within " +
                         Seconds(owner.options.warCapSeconds) + " game seconds");
        return true;
    }

    // Run calls this after the last step, and not after a stall. Every battle the player did not
    // win counts as lost, even one that nobody won: 5 played and 3 won gives 2 lost.
    void PrintSummary() {
        std::ostream& out = owner.out;
        out << "Played " << played << (played == 1 ? " battle: " : " battles: ") << won << " won, "
            << played - won << " lost";
        if (LevelsManager* campaign = LevelsManager::Instance())
            out << "; the campaign stands at level " << campaign->CurrentLevel() + 1;
        if (BagAbility* wallet = Wallet())
            out << "; wallet " << wallet->SoftCoin.Value() << " coins, " << wallet->HardCoin.Value()
                << " gems";
        out << "; rewarded videos watched: " << videos.watched();
        if (int failed = FailedSaveCount()) out << "; saves failed: " << failed;
        out << std::endl;
        // What is on disk, not what the game holds: a document whose save failed says so, and one that is
        // not on disk (never saved, or set aside as damaged when read back) is not reported as saved.
        const std::string armyPath = SaveManager::DataFilePath(SaveManager::kArmyFile);
        // Read before the existence test below, because reading may set a damaged file aside. The
        // other way round, a file that is gone a moment later would be reported as the saved army.
        std::shared_ptr<SaveManager::ArmyData> army = SaveManager::LoadArmyFields();
        if (!engine::File::Exists(armyPath)) {
            out << "Saved army: none on disk";
        } else {
            out << (SaveWrites::Unsaved(armyPath)
                        ? "Saved army (its last save failed, this is the one before):"
                        : "Saved army:");
            int placed = 0;
            for (size_t cell = 0; cell < army->squads.size(); ++cell) {
                const SaveManager::SquadData& squad = army->squads[cell];
                // An empty name or a negative level marks a cell without a squad. Saved levels
                // count from 0, so a stored 2 is printed as level 3.
                if (squad.name.empty() || squad.level < 0) continue;
                out << (placed++ ? ", " : " ") << "cell " << cell << " " << squad.name << " level "
                    << squad.level + 1;
            }
            if (placed == 0) out << " empty";
        }
        const std::string inventoryPath = SaveManager::DataFilePath(SaveManager::kInventoryFile);
        std::shared_ptr<SaveManager::InventoryData> inventory = SaveManager::LoadInventory();
        // Without a file the next start gets the new-game inventory, which is what was read here.
        out << "; " << inventory->squads.size() << " squads in the inventory"
            << (SaveWrites::Unsaved(inventoryPath) ? " (its last save failed)" : "") << std::endl;
    }

    // 0 for a normal end or a requested stop, 3 after a stall. Run itself turns a 0 into 4 when
    // saves have failed.
    int exitCode = 0;

  private:
    // Called in every step, but does its work once for each war manager it meets. False makes Step
    // report a stall.
    bool Subscribe() {
        WarManager* war = WarManager::Instance();
        // A missing manager is accepted only in the first frames: a frameCount of 2 still passes,
        // 3 does not.
        if (!war) return engine::Time::frameCount() < 3;
        if (war == subscribed) return true;
        subscribed = war;
        // The unit counts are taken as the war starts, so the report shows the armies that met and
        // not the survivors. From here on the war cap replaces the page cap.
        connections.push_back(war->Started.Add([this](WarManager* w) {
            warStarted = true;
            warStart = engine::Time::time();
            record.playerUnits = w->playerCharacters.Count();
            record.enemyUnits = w->botCharacters.Count();
            CountHeroCasts(*w);
        }));
        // This handler and the one for cards only keep the last name seen. Whoever wants to report
        // one clears it just before the tap, so a value found in the follow-up arrived after that
        // tap.
        if (HeroesManager* heroes = HeroesManager::Instance())
            connections.push_back(heroes->HeroFound.Add(
                [this](SquadInfoPtr hero, HeroesManager*) { foundHero = hero ? hero->name() : ""; }));
        if (CardsManager* cards = CardsManager::Instance())
            connections.push_back(cards->Added.Add([this](CardsManager*, const Squad& squad) {
                if (squad.squadInfo) granted = std::make_pair(squad.squadInfo->name(), squad.level);
            }));
        // A null winner is stored as "nobody", which FinishBattle does not count as a win for the
        // player.
        connections.push_back(war->Win.Add([this](WarManager*, const CharactersGroup* winner) {
            record.winner = winner ? winner->name() : "nobody";
            // The result comes one second after the last death; the fight itself ended then.
            record.gameSeconds = engine::Time::time() - warStart - WarManager::kResultDelay;
        }));
        return true;
    }

    // Feeds the finger's gesture for the coming frame; false when there is none (any that just ended has
    // had its follow-up).
    bool FeedGesture() {
        if (!gesture) return false;
        if (gesture->Feed()) return true;
        // Both fields are emptied before the follow-up is called. If it started a touch of its
        // own, clearing them afterwards would wipe out that new touch.
        gesture.reset();
        std::function<void()> done = std::move(afterGesture);
        afterGesture = nullptr;
        if (done) done();
        return false;
    }

    // Overwrites any gesture still held, so it may only be reached when there is none; Step
    // ensures that by returning early while FeedGesture is true. The first feed comes at once, so
    // the touch begins in the coming frame.
    void Touch(Scenes::PointerGesture touch, std::function<void()> done = nullptr) {
        gesture = std::move(touch);
        afterGesture = std::move(done);
        gesture->Feed();
    }

    // Taps the button where it shows on the screen; false when it is not there to tap (or too soon).
    bool Press(UIStateController& screens, const std::string& page, const char* name, double now,
               std::function<void()> done = nullptr) {
        engine::Button* button = Scenes::FindPageButton(screens, page.c_str(), name);
        if (!button || !button->gameObject().activeInHierarchy()) return false;
        return Tap(*button, now, std::move(done));
    }

    // False means that nothing was touched and done will not be called. After a tap at 10.0, one
    // at 10.2 is refused and one at 10.4 goes through. Since lastPress is set at once, a second
    // tap in the same step is refused as well, which lets Step try several buttons in a row. True
    // says only that the tap has begun.
    bool Tap(engine::Button& button, double now, std::function<void()> done = nullptr) {
        if (now - lastPress < kPressInterval) return false;
        auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
        if (!rect) return false;
        lastPress = now;
        Touch(Scenes::PointerGesture::Tap(Scenes::ScreenPointOf(*rect)), std::move(done));
        return true;
    }

    // On the home page: looks at the shown box buttons for a moment of game time (the clock's first time
    // comes in meanwhile; the real wait for it costs no frames, so a seed plays the same), then taps one
    // whose box is due. True while it is busy with the boxes.
    bool OpenDueBox(UIStateController& screens, const std::string& page, double now) {
        // Stays false when neither box button is on the page, so the home page then goes on
        // without spending the look time.
        bool shown = false;
        for (const char* name : {Scenes::kTroopBoxButton, Scenes::kHeroBoxButton}) {
            engine::Button* button = Scenes::FindPageButton(screens, page.c_str(), name);
            LootBox* box = button ? button->gameObject().GetComponent<LootBox>() : nullptr;
            if (!box || !button->gameObject().activeInHierarchy()) continue;
            shown = true;
            // During the look time the loop only finds out whether a button is shown; even a box
            // that is already due is left until a later step.
            if (now - pageSince < kBoxLookSeconds) continue;
            if (!box->isAvailable || !button->interactable()) continue;
            const std::string kind = box->cardType == CardType::Hero ? "hero" : "troop";
            // Both notes are cleared because a box may give a hero or a card, and an older find
            // must not be reported as this box's.
            foundHero.clear();
            granted.reset();
            // If the tap interval refuses this, the false lets the home page go on, but its other
            // taps in the same step are refused for the same reason, so no battle starts ahead of
            // the due box.
            return Press(screens, page, name, now, [this, kind] {
                if (!foundHero.empty())
                    owner.out << "Opened the " << kind << " box: found " << foundHero << std::endl;
                else if (granted)
                    owner.out << "Opened the " << kind << " box: " << granted->first << " level "
                              << granted->second + 1 << std::endl;
            });
        }
        if (!shown || now - pageSince >= kBoxLookSeconds) return false;
        const CloudTimeManager::State clock = CloudTimeManager::currentState();
        // The pause is real time and applies only while the clock has no first answer yet. At 60
        // frames a second the one second of looking is some 60 steps, so a run at full speed still
        // leaves at least about 120 ms for the answer to come in.
        if (clock == CloudTimeManager::State::NotInitialized ||
            clock == CloudTimeManager::State::Initializing)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }

    // A shop tile the wallet can pay at once: coins or gems, not sold out, not behind a video.
    static BundleInfoUI* ShopTile() {
        ShopManager* shop = ShopManager::Instance();
        BagAbility* wallet = Wallet();
        if (!shop || !wallet) return nullptr;
        // Takes the first tile in the shop's order that fits, not the cheapest. The home page asks
        // this to decide on a visit and BuyFromShop asks again, so both go by the same rules and
        // by the wallet of the moment.
        for (const engine::Ref<BundleInfoUI>& ref : shop->allBundlesUI) {
            BundleInfoUI* tile = ref.get();
            const BundleInfo* bundle = tile ? tile->currentBundle.get() : nullptr;
            if (!bundle || bundle->IsSoldOut() ||
                !(tile->index == 1 || tile->index == 2 || tile->index == 11))
                continue;
            if (bundle->name == BundleInfoUI::kStarterPack || bundle->name == BundleInfoUI::kMiniCrystall)
                continue;
            const int price = bundle->ChargedPrice();
            // Coins and gems are each compared with their own price below, and exactly enough will
            // do: a price of 300 is met by 300 coins.
            if (price <= 0) continue;
            if (bundle->currency == CurrencyType::Soft && price <= wallet->SoftCoin.Value()) return tile;
            if (bundle->currency == CurrencyType::Hard && price <= wallet->HardCoin.Value()) return tile;
        }
        return nullptr;
    }

    // Taps the buy button of an affordable tile (the tile's, or its single entry's); false when none.
    bool BuyFromShop(double now) {
        // Set first and taken back if the tap interval is not over, so a call that comes too early
        // is repeated, while a real attempt, successful or not, is the only one in the run.
        shopBuyTried = true;
        if (now - lastPress < kPressInterval) {
            shopBuyTried = false;
            return true;
        }
        BundleInfoUI* tile = ShopTile();
        if (!tile) return false;
        engine::Button* button = tile->buyButton.get();
        // When the tile's own button is missing or hidden, the button of its first product entry
        // is used. Whichever it is must be active, or the shop is left without buying.
        if (!button || !button->gameObject().activeInHierarchy())
            if (!tile->productInfoUIs.empty() && tile->productInfoUIs.front())
                button = tile->productInfoUIs.front()->buyButton.get();
        auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !button->gameObject().activeInHierarchy()) return false;
        // Kept by the follow-up, so the report speaks of the bundle that was tapped even if the
        // tile shows another one by then.
        BundleInfoPtr bundle = tile->currentBundle;
        const bool gems = bundle->currency == CurrencyType::Hard;
        // Shared because two callbacks with different lives use it: the onBuy handler stays
        // connected until the session ends, the follow-up runs once after the tap, and this call
        // has returned long before either.
        auto bought = std::make_shared<bool>(false);
        connections.push_back(bundle->onBuy.Add([bought] { *bought = true; }));
        lastPress = now;
        Touch(Scenes::PointerGesture::Tap(Scenes::ScreenPointOf(*rect)), [this, bundle, gems, bought] {
            if (*bought)
                owner.out << "Bought " << bundle->name << " from the shop for " << bundle->ChargedPrice()
                          << (gems ? " gems" : " coins") << std::endl;
            else
                owner.out << "A tap on " << bundle->name << " in the shop bought nothing" << std::endl;
        });
        return true;
    }

    // Before a battle: buy one card when the coins cover it, then merge equal squads on the field by
    // dragging one onto the other, one drag at a time. True once there is nothing more to do.
    bool EditArmy(UIStateController& screens, const std::string& page, double now) {
        CardsManager* cards = CardsManager::Instance();
        if (!cardTried && cards) {
            // Set before the outcome is known, so a battle gets one try at a card. FinishBattle
            // clears it for the next battle, and a paid video clears it below.
            cardTried = true;
            // The card-shop window buys the kind it has selected.
            const ICardsWindow* shop = cards->cardsWindow.get();
            const int card = shop ? shop->PreviousCard() : 0;
            if (cards->CanBuy(card)) {
                // Price and coins are read before the tap, and the purchase is reported only if
                // the difference is exact: from 500 coins with a price of 120, exactly 380 must be
                // left and a card must have been granted.
                int price = cards->GetPrice(card);
                int coins = Wallet() ? Wallet()->SoftCoin.Value() : 0;
                granted.reset();
                Press(screens, page, Scenes::MainScreens::kBuyCardButton, now, [this, price, coins] {
                    if (granted && Wallet() && Wallet()->SoftCoin.Value() == coins - price)
                        owner.out << "Bought a card for " << price << " coins: " << granted->first
                                  << " level " << granted->second + 1 << std::endl;
                });
                // False means the army is still being edited; the setup page calls again in the
                // next step and goes on to the merges.
                return false;
            }
            // Short of coins: the shortage popup offers them for a video.
            if (cards->boughtCardCount < static_cast<int>(cards->cardPrices.size()) &&
                Press(screens, page, Scenes::MainScreens::kBuyCardButton, now))
                return false;
        }
        // A video paid for the coins: the card is tried again.
        if (videos.TakePaid()) {
            cardTried = false;
            return false;
        }
        // The result is turned round: a drag that has begun means there is more to do. Each later
        // call searches the field afresh, so merged squads can merge again: where the hint allows
        // it, four equal squads become two and then one, in three drags.
        return !StartMerge();
    }

    // Finds two equal squads on the player's field that can still merge and drags the later onto the
    // earlier; false when there are none.
    bool StartMerge() {
        ArmyManager* army = ArmyManager::Instance();
        ArmyFieldAbility* field = army ? army->playerArmy.get() : nullptr;
        if (!field) return false;
        // Holds only cells with a squad that has its squadInfo, so the loops below may dereference
        // both without testing again.
        std::vector<ArmyCell*> cells;
        for (const engine::Ref<ArmyCell>& cell : field->armyCells)
            if (ArmyCell* c = cell.get(); c && c->currentSquad && c->currentSquad->squadInfo)
                cells.push_back(c);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Squad& a = *cells[i]->currentSquad;
            // Starting at i + 1 looks at each pair once and never pairs a cell with itself.
            for (size_t j = i + 1; j < cells.size(); ++j) {
                // The pairs the editor itself lights a merge hint for.
                if (!ShowsMergeHint(*cells[j]->currentSquad, cells[i]->currentSquad)) continue;
                engine::Vector2 from;
                engine::Vector2 to;
                // A cell without a point on the screen ends the search, not just this pair.
                // EditArmy then takes the army as finished, and the fight can start.
                if (!Scenes::ScreenPointOf(*cells[j], from) || !Scenes::ScreenPointOf(*cells[i], to))
                    return false;
                // Name and level are copied before the drag because the merge changes the squad
                // that a refers to; ReportMerge compares the cell with these copies.
                mergeTarget = cells[i];
                mergeType = a.squadInfo->name();
                mergeLevel = a.level;
                // Pressed on the squad, held a frame, moved onto the other and let go there.
                Touch(Scenes::PointerGesture::Drag(from, to, 1, 1), [this] { ReportMerge(); });
                return true;
            }
        }
        return false;
    }

    // Runs after the finger has let go. The target cell must hold the same type one level up: two
    // squads with stored level 0 must leave a stored 1, printed as level 1 into level 2. Anything
    // else, an empty or vanished cell included, is reported as no merge.
    void ReportMerge() {
        ArmyCell* target = mergeTarget.get();
        if (target && target->currentSquad && target->currentSquad->level == mergeLevel + 1 &&
            target->currentSquad->squadInfo && target->currentSquad->squadInfo->name() == mergeType)
            owner.out << "Merged two " << mergeType << " level " << mergeLevel + 1 << " into level "
                      << mergeLevel + 2 << std::endl;
        else
            owner.out << "A drag of " << mergeType << " did not merge" << std::endl;
        mergeTarget = nullptr;
    }

    // Listens to every hero of the war starting: each cast counts for its line.
    void CountHeroCasts(WarManager& war) {
        // The player's units are gathered first, and the handlers depend on it: they find their
        // entry by index, so an order in which the partition below moved entries would count casts
        // on the wrong lines.
        std::vector<Character*> heroes;
        for (int i = 0; i < war.playerCharacters.Count(); ++i) heroes.push_back(war.playerCharacters[i]);
        for (int i = 0; i < war.botCharacters.Count(); ++i) heroes.push_back(war.botCharacters[i]);
        for (Character* character : heroes) {
            HeroAbility* hero = character ? character->GetAbility<HeroAbility>() : nullptr;
            if (!hero) continue;
            bool ours = character->group == war.playersGroup;
            // The prefix is more than text: the partition below tells the two sides apart by it. A
            // unit without squadInfo goes by its object's name.
            std::string name =
                (ours ? "" : "enemy ") +
                (character->squadInfo ? character->squadInfo->name() : character->gameObject().name());
            // An index and not a pointer, since a later emplace_back may move the entries in
            // memory. The handler checks it against the size again because the record is replaced
            // after each battle.
            size_t slot = record.heroCasts.size();
            record.heroCasts.emplace_back(name, 0);
            battleConnections.push_back(hero->HeroAbilityEvent.Add([this, slot](HeroAbility*) {
                if (slot < record.heroCasts.size()) ++record.heroCasts[slot].second;
            }));
        }
        // The player's hero first, the way the line reads.
        std::stable_partition(record.heroCasts.begin(), record.heroCasts.end(),
                              [](const auto& entry) { return !entry.first.starts_with("enemy "); });
    }

    // In a war: one tap on the field for the rally flag, then the hero's button whenever its ready mark
    // shows and the flag's button whenever a reinforcement waits.
    void UseBattleControls(UIStateController& screens, const std::string& page, double now) {
        // Makes at most one touch per step, in this order: flag on the field, hero button, flag
        // button.
        ArmyManager* army = ArmyManager::Instance();
        if (!record.flagPlaced && now - warStart >= kFlagPlaceSeconds && army && army->playerArmy &&
            now - lastPress >= kPressInterval) {
            // The bounds test comes first: index 3 needs at least four cells. With fewer, or
            // without a flag or a screen point, the tap is given up below.
            ArmyCell* cell = army->playerArmy->armyCells.size() > static_cast<size_t>(kFlagCell)
                                 ? army->playerArmy->armyCells[kFlagCell].get()
                                 : nullptr;
            engine::Vector2 point;
            FlagAbility* flag = PlayerFlag();
            if (cell && flag && Scenes::ScreenPointOf(*cell, point)) {
                lastPress = now;
                // Connected just for this tap. flagPlaced says the tap has been made and stops
                // further ones; flagMoved says the flag really answered, and only then does the
                // report mention it.
                engine::Connection setUp =
                    flag->FlagSetUp.Add([this](FlagAbility*) { record.flagMoved = true; });
                Touch(Scenes::PointerGesture::Tap(point), [this, setUp]() mutable {
                    setUp.Disconnect();
                    record.flagPlaced = true;
                });
                return;
            }
            // Marked as placed all the same, so the search is not repeated in every step and the
            // reinforcement button below can be used.
            record.flagPlaced = true;  // nothing to tap on
        }
        if (ReadyMarkShows(screens, page, Scenes::kHeroButton) &&
            Press(screens, page, Scenes::kHeroButton, now))
            return;
        FlagAbility* flag = PlayerFlag();
        if (record.flagPlaced && flag && flag->warriorsAccumulated > 0 && !flag->IsAutoUse()) {
            // The number of warriors before the tap shows whether it did anything: from 2 to 5
            // counts as one reinforcement, still 2 counts as none. The flag is looked up again in
            // the follow-up because frames have passed.
            size_t before = flag->warriors.size();
            Press(screens, page, Scenes::kFlagButton, now, [this, before] {
                FlagAbility* used = PlayerFlag();
                if (used && used->warriors.size() > before) ++record.reinforcements;
            });
        }
    }

    // Null without a battle manager, a player or the ability; callers test it before each use.
    static FlagAbility* PlayerFlag() {
        BattleManager* battle = BattleManager::Instance();
        TeamCharacter* team = battle ? battle->player.get() : nullptr;
        return team ? team->GetAbility<FlagAbility>() : nullptr;
    }

    // The hero button's "Ready" mark, as the player sees it.
    // A VIP player's bonus button with its notifier on.
    static bool RateUsPromptOpen() {
        auto* rateUs = engine::FindObjectOfType<RateUsPage>(true);
        const UIPanel* panel = rateUs ? rateUs->uiPanel.get() : nullptr;
        // Only the IsOpen state counts. In any other the home page goes on with its tasks, and the
        // question is asked again in the next step.
        return panel && panel->state == UIPanel::State::IsOpen;
    }

    static bool VipBonusWaits(UIStateController& screens, const std::string& page) {
        engine::Button* button = Scenes::FindPageButton(screens, page.c_str(), Scenes::kVipBonusButton);
        auto* bonus = button ? button->gameObject().GetComponent<VIPDailyBonusButton>() : nullptr;
        // Each link may be absent, and then no bonus is reported, so the home page moves on and
        // does not wait.
        return bonus && bonus->notifier && bonus->notifier->activeSelf();
    }

    static bool ReadyMarkShows(UIStateController& screens, const std::string& page, const char* name) {
        engine::Button* button = Scenes::FindPageButton(screens, page.c_str(), name);
        if (!button || !button->gameObject().activeInHierarchy()) return false;
        // The mark is found by name among the direct children, and the first match decides.
        // Renaming that object or moving it deeper would make this false, and the hero's button
        // would no longer be pressed.
        for (size_t i = 0; i < button->transform().childCount(); ++i) {
            engine::GameObject& child = button->transform().GetChild(i)->gameObject();
            if (child.name() == "Ready") return child.activeInHierarchy();
        }
        return false;
    }

    // Closes the battle whose result page was seen. The order matters: count, complete the record,
    // report it, and only then clear everything that belongs to a single battle. shopVisited,
    // played and won belong to the run and stay.
    void FinishBattle() {
        ++played;
        // With 1200 coins noted on the setup page and 1350 on the result page, 150 were earned.
        // The first number was taken after the card purchase, so the card's price does not lower
        // the pay.
        if (walletBefore) {
            record.coinsEarned = record.coinsAfter - walletBefore->first;
            record.gemsEarned = record.gemsAfter - walletBefore->second;
        }
        // The record keeps only the winner's name, so it is compared with the name of the player's
        // group. Without a war manager or a group the battle counts as not won.
        bool playerWon = false;
        if (WarManager* war = WarManager::Instance())
            playerWon = war->playersGroup && record.winner == war->playersGroup->name();
        if (playerWon) ++won;
        // Called once the earned amounts are in and before the record is cleared, so the listener
        // gets the whole battle.
        if (owner.onBattle) owner.onBattle(record);
        owner.out << "Battle " << played << ": "
                  << (record.mission.empty() ? "level " + std::to_string(record.level) : record.mission)
                  << ", " << record.playerUnits << " vs " << record.enemyUnits << " units, " << record.winner
                  << " won in " << Seconds(record.gameSeconds) << " s; earned " << record.coinsEarned
                  << " coins, " << record.gemsEarned << " gems; wallet " << record.coinsAfter << " coins, "
                  << record.gemsAfter << " gems";
        if (!record.heroCasts.empty()) {
            owner.out << "; hero casts:";
            for (size_t i = 0; i < record.heroCasts.size(); ++i)
                owner.out << (i ? ", " : " ") << record.heroCasts[i].first << " "
                          << record.heroCasts[i].second;
        }
        if (record.flagMoved) owner.out << "; flag placed, " << record.reinforcements << " reinforcements";
        owner.out << std::endl;
        arena.OnBattleFinished(owner.out);
        // Cut before the record is replaced, because these handlers count into its list. The next
        // war connects its own heroes.
        for (engine::Connection& connection : battleConnections) connection.Disconnect();
        battleConnections.clear();
        record = BattleRecord{};
        cardTried = false;
        walletBefore.reset();
        resultSeen = false;
        warStarted = false;
    }

    // Returns false so that a check can hand it straight on as the result of Step. The code 3
    // makes Run leave without the summary.
    bool Stall(const std::string& why) {
        owner.out << "Stalled: " << why << std::endl;
        exitCode = 3;
        return false;
    }

    Autoplay& owner;
    AutoplayVideos videos;
    // Only compared with the present manager, never dereferenced.
    WarManager* subscribed = nullptr;
    // Handlers that last for the whole session; those for one battle's heroes are in
    // battleConnections.
    std::vector<engine::Connection> connections;
    std::string lastPage;
    double pageSince = 0;
    // Below 0 by more than the tap interval, so a tap at game time 0 is not refused.
    double lastPress = -1;
    bool warStarted = false;
    double warStart = 0;
    bool resultSeen = false;
    // Coins, then gems. Having a value also means that the setup page has already been noted for
    // this battle.
    std::optional<std::pair<int, int>> walletBefore;
    BattleRecord record;
    bool cardTried = false;
    bool shopVisited = false;
    bool shopBuyTried = false;
    std::string foundHero;
    std::vector<engine::Connection> battleConnections;
    // Name and level of the last card added; the level counts from 0.
    std::optional<std::pair<std::string, int>> granted;
    // Has a value just as long as the finger is busy; afterGesture belongs to it and is replaced
    // together with it.
    std::optional<Scenes::PointerGesture> gesture;
    std::function<void()> afterGesture;
    engine::Ref<ArmyCell> mergeTarget;
    std::string mergeType;
    int mergeLevel = 0;
    int played = 0;
    int won = 0;
    AutoplayMine mine;
    AutoplayQuests quests;
    AutoplayArena arena;
    AutoplayHeroes heroes;
    AutoplayMissions missions;
    AutoplayTutorial tutorial;
    AutoplayTrophyRoad road;
};

Autoplay::Autoplay(engine::Player& player, Options options, std::ostream& out)
    : player(player), options(options), out(out) {}

int Autoplay::Run() {
    // Any code other than kGoOn is already the final exit code, and no session is created.
    if (int code = AutoplayBoot::Run(player, options.frameTime, options.stopRequested, out);
        code != AutoplayBoot::kGoOn)
        return code;
    Session session(*this);
    // The body is empty because Step runs the frame itself.
    while (session.Step()) {
    }
    if (session.exitCode != 0) return session.exitCode;
    session.PrintSummary();
    // Failed saves change the code only of a run that did not stall, and the summary that tells
    // about them has been printed by then.
    return FailedSaveCount() > 0 ? 4 : 0;
}

// Adds up two separate counters, one for the saved documents and one for the settings, so a
// failure in either is enough for exit code 4.
int FailedSaveCount() {
    return SaveWrites::FailedCount() + engine::SettingsStore::Current().failedWrites();
}

}  // namespace Tovarin
