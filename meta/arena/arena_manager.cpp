/*
 * Prepares the opponent's side of an arena battle and settles its result. SetupArmy fills the
 * army's cells from the online manager's squads and goes on to SetupHero, which takes a hero from
 * the pool and places it opposite one of the player's hero points. The borrowed hero and the
 * ability added to it are remembered so that they can be undone before the next hero is placed.
 * GetResult works out the rewards, which also reports the rating change, and passes them to the
 * result page.
 */
#include "meta/arena/arena_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/auto_launch_hero_ability.h"
#include "battle/heroes/hero_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/battlefield/result_page.h"
#include "meta/heroes/hero_point.h"
#include "meta/heroes/hero_points_manager.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;
using LifetimeManagement::LifetimePool;

namespace {

constexpr int kRatingOffset = 800;
constexpr int kRatingDivisor = 50;
const engine::Color kGainColor(0.5f, 0.5f, 1.0f, 1.0f);
const engine::Color kLossColor(1.0f, 0.5f, 0.5f, 1.0f);

ArmyFieldAbility* FieldOf(TeamCharacter& army) {
    if (ArmyFieldAbility* field = army.GetAbility<ArmyFieldAbility>()) return field;
    return army.GetComponentInChildren<ArmyFieldAbility>(true);
}

}  // namespace

// Beating a stronger opponent pays more: equal ratings give 800 / 50 = 16, an opponent 200 points
// above gives 1000 / 50 = 20. Against one 1000 points below, -200 / 50 = -4 is raised to
// kMinWinRating. The sum is done in 64 bits because the difference of two ints can overflow an
// int.
int ArenaManager::WinRatingChange(int opponentRating, int playerRating) {
    const std::int64_t change =
        (std::int64_t{opponentRating} - playerRating + kRatingOffset) / kRatingDivisor;
    return static_cast<int>(std::clamp<std::int64_t>(change, kMinWinRating, std::numeric_limits<int>::max()));
}

// The count is widened before it is negated, since the lowest int has no positive counterpart in
// int.
std::string ArenaManager::RewardCountText(int count) {
    if (count > 0) return "+" + std::to_string(count);
    return "-" + std::to_string(-static_cast<std::int64_t>(count));
}

ArenaOnlineManager* ArenaManager::Service() const {
    if (ArenaOnlineManager* service = arenaOnlineManager.get()) return service;
    return Lifetime::GetCached<ArenaOnlineManager>();
}

void ArenaManager::SetupArmy(TeamCharacter* army) {
    ArenaOnlineManager* service = Service();
    std::vector<std::optional<Squad>> squads =
        service ? service->GetEnemySquadSetup() : std::vector<std::optional<Squad>>{};
    // Pads a short or absent setup with empty entries, so cells without a squad still get a Setup
    // call and a missing manager yields an empty army.
    squads.resize(ArenaOnlineManager::kCellCount);
    if (ArmyFieldAbility* field = army ? FieldOf(*army) : nullptr) {
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                // Cells are stored row by row, seven to a row: row 2, column 3 is index 17.
                const size_t index = static_cast<size_t>(row * 7 + column);
                if (index >= field->armyCells.size()) continue;
                if (ArmyCell* cell = field->armyCells[index].get()) cell->Setup(squads[index], false);
            }
        }
    }
    // Runs even when there is no army or no field, as the hero does not depend on either.
    SetupHero();
}

// Removes only an ability that SetupHero added itself; a hero that came with its own keeps it. The
// reference is cleared before the early returns, so a repeated call does nothing.
void ArenaManager::DropAutoLaunch() {
    HeroAbility* hero = heroInstance.get();
    AutoLaunchHeroAbility* added = autoLaunch.get();
    autoLaunch = nullptr;
    if (!added) return;
    if (Character* unit = hero ? hero->Unit() : nullptr) unit->RemoveAbility(added);
}

void ArenaManager::ReturnHero() {
    HeroAbility* hero = heroInstance.get();
    Character* unit = hero ? hero->Unit() : nullptr;
    // The copy goes back to the pool the player's hero is taken from, so it goes back as it came.
    DropAutoLaunch();
    if (unit && unit->gameObject().activeInHierarchy()) LifetimePool::RestoreInstance(&unit->gameObject());
}

// The previous hero goes back first, before any early return, so it does not stay on the field
// when the new opponent has no hero or no point is found.
void ArenaManager::SetupHero() {
    ReturnHero();
    ArenaOnlineManager* service = Service();
    SquadInfoPtr heroType = service ? service->GetEnemyHero() : nullptr;
    if (!heroType) return;

    std::vector<HeroPoint*> points;
    if (auto* list = Lifetime::GetList<HeroPoint>())
        for (HeroPoint* point : list->ToList())
            if (point) points.push_back(point);
    // The points are hidden while the player has no hero; the opponent's hero still needs a spot.
    if (points.empty())
        if (HeroPointsManager* manager = HeroPointsManager::Instance())
            for (const engine::Ref<HeroPoint>& point : manager->heroPoints)
                if (point) points.push_back(point.get());
    if (points.empty()) return;
    engine::Random& random = engine::Random::Gameplay();
    // The index relies on Range leaving out its upper bound: with 3 points it must be 0, 1 or 2.
    HeroPoint* point = points[static_cast<size_t>(random.Range(0, static_cast<int>(points.size())))];
    const engine::Vector3 at = point->transform().position();
    const engine::Quaternion turn = point->transform().rotation();

    engine::GameObject* object = LifetimePool::GetInstance(heroType->template_, nullptr);
    HeroAbility* hero = object ? object->GetComponentInChildren<HeroAbility>(true) : nullptr;
    Character* unit = object ? object->GetComponent<Character>() : nullptr;
    // The unit is looked for on the root object first, then through the hero ability, which may
    // sit on a child.
    if (!unit && hero) unit = hero->Unit();
    if (!unit) {
        // A copy without a unit cannot be used, so it is handed straight back instead of staying
        // out of the pool.
        if (object) LifetimePool::RestoreInstance(object);
        return;
    }
    heroInstance = hero;
    // With the upper bound left out, as for the point index above, the level is 1 or 2.
    unit->SetLevel(random.Range(1, 3));
    // One per copy; taken off again when the copy is returned.
    if (hero && !unit->GetAbility<AutoLaunchHeroAbility>()) {
        autoLaunch = unit->AddAbility<AutoLaunchHeroAbility>();
    }

    engine::Transform& place = object->transform();
    // Detached before the rest is set, so that the local scale of 1 is also the scale in the
    // world.
    place.SetParent(nullptr);
    // Negating x and z is a half turn about the vertical axis through the world's origin: a point
    // at (3, 0, -8) puts the hero at (-3, 0, 8). The 180 degree turn below matches it, so the hero
    // faces the opposite way from the player's point.
    place.set_position(engine::Vector3(-at.x, at.y, -at.z));
    place.set_rotation(turn * engine::Quaternion::AngleAxis(180.0f, engine::Vector3(0, 1, 0)));
    place.set_localScale(engine::Vector3(1, 1, 1));
    if (WarManager* war = WarManager::Instance()) {
        // The copy comes from a pool shared with the player's hero, so both its own group and the
        // group its abilities may attack are set to the bot's side here.
        unit->group = war->botGroup;
        for (IAgressiveAbility* agressive : object->GetComponentsInChildren<IAgressiveAbility>(true))
            agressive->SetAgressableGroups({war->playersGroup});
    }
}

// The manager passes itself as the key, and OnDeactivated must pass the same pointer to lift the
// block.
void ArenaManager::OnActivated() {
    if (FlagAbility* flag = Lifetime::GetCached<FlagAbility>()) flag->AddDeactivator(this);
}

void ArenaManager::OnDeactivated() {
    if (FlagAbility* flag = Lifetime::GetCached<FlagAbility>()) flag->RemoveDeactivator(this);
}

// Not a plain getter: each call adds the rating change to the player's record, so it must run once
// per battle. A loss yields only the rating entry, with kLossRating; a win adds money ahead of it.
RewardList ArenaManager::GetRewards(bool isWin) {
    ArenaOnlineManager* service = Service();
    const std::optional<ArenaUser> self = service ? service->GetPlayerUser() : std::nullopt;
    const std::optional<ArenaUser> opponent = service ? service->GetEnemyUser() : std::nullopt;
    RewardList rewards;
    int change = kLossRating;
    if (isWin) {
        Reward money;
        money.count = kWinMoney;
        money.icon = moneyRewardIcon;
        money.matchReward = UniqueMatchReward::Money;
        money.needWin = true;
        rewards.push_back(money);
        // An unknown user counts as rating 0, so with both missing a win gives 16, subject to the
        // minimum.
        change = WinRatingChange(opponent ? opponent->rating : 0, self ? self->rating : 0);
    }
    Reward rating;
    rating.count = change;
    rating.icon = ratingRewardIcon;
    rating.matchReward = UniqueMatchReward::OnlineRating;
    rating.needWin = false;
    rewards.push_back(rating);
    // Sent after both ratings were read, so the change rests on the standings before this battle,
    // and the same number is shown and recorded.
    if (service) service->AddPlayerRating(change);
    return rewards;
}

void ArenaManager::GetResult(ResultPage* resultPage, bool isWin) {
    // Comes before the page check, so the rating is recorded even when there is no page to show
    // it.
    RewardList rewards = GetRewards(isWin);
    if (!resultPage) return;
    // The callback captures nothing, so it does not depend on this manager or on locals staying
    // alive. Only the rating entry is coloured; money keeps the colour its text already has.
    resultPage->ShowAndGiveRewards(rewards, isWin, [](const Reward& reward, engine::Text& text) {
        text.set_text(RewardCountText(reward.count));
        if (reward.matchReward == UniqueMatchReward::OnlineRating)
            text.set_color(reward.count > 0 ? kGainColor : kLossColor);
    });
}

void ArenaManager::OnInitialized(ArenaOnlineManager* initialized) {
    arenaOnlineManager = initialized;
}

void ArenaManager::OnDisposed(ArenaOnlineManager* disposed) {
    // A manager that has already been replaced does not clear the reference to its successor.
    if (arenaOnlineManager.get() == disposed) arenaOnlineManager = nullptr;
}

}  // namespace Tovarin
