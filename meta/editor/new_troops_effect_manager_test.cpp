/*
 * Checks when granted squads fly in and how a squad card draws its level. Grants and page changes
 * are raised by invoking the events directly, so neither a purchase nor a real page is needed, and
 * landings are forced through the Ballistic instead of being waited for. Each test builds its own
 * EditorWorld, and steps it after creating a manager so that the lifetime framework can connect
 * the subscribers.
 */
#include "meta/editor/new_troops_effect_manager.h"

#include <gtest/gtest.h>

#include "battle/combat/ballistic.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/editor/editor_test_fixture.h"
#include "meta/editor/new_troops_effect.h"
#include "meta/editor/squad_card_ui_info.h"

namespace Tovarin::editor_test {
namespace {

// The manager with an effect template of a flying, glowing card.
NewTroopsEffectManager* MakeEffects() {
    auto* effects = engine::GameObject::Create("NewTroopsEffects")->AddComponent<NewTroopsEffectManager>();
    effects->newTroopsEffectTemplate = engine::Template("NewTroopsEffect", [](engine::GameObject& object) {
        // Added before the effect, whose Construct looks for a Ballistic on its own object and
        // subscribes to its hit event.
        object.AddComponent<Ballistic>();
        object.AddComponent<engine::ParticleSystem>();
        object.AddComponent<NewTroopsEffect>();
    });
    return effects;
}

TEST(NewTroopsEffectManager, ThreeGrantsFlyTogetherOnlyWhenTheSetupPageOpens) {
    EditorWorld world;
    NewTroopsEffectManager* effects = MakeEffects();
    world.game.Step();
    ArmyCell* first = world.game.ours.field->armyCells[0].get();
    ArmyCell* second = world.game.ours.field->armyCells[1].get();
    // The cells are filled first, because the grant handler hides the squad object already
    // standing on the cell.
    first->Setup(Squad(world.game.archer, 0), false);
    second->Setup(Squad(world.game.swordsman, 2), false);
    auto* cards = engine::GameObject::Create("CardsManager")->AddComponent<CardsManager>();
    // The effects manager subscribes when it is told that the cards manager is initialized; events
    // invoked before that would reach no one and queue nothing.
    world.game.Step();
    cards->AddedToCell.Invoke(cards, *first->currentSquad, first);
    cards->AddedToCell.Invoke(cards, *second->currentSquad, second);
    cards->AddedToInventory.Invoke(cards, Squad(world.game.archer, 0), nullptr);
    EXPECT_FALSE(first->currentSquadObject->activeSelf()) << "hidden until its effect lands";

    auto live = [] { return engine::FindObjectsOfType<NewTroopsEffect>().size(); };
    // Another page must leave the queue alone: two cell grants and one inventory grant make the
    // three entries expected below.
    UIStateController::State home("HomePage", {});
    UIStateController::StateChanged().Invoke(&home);
    world.game.Step();
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(effects->troopsEffectDatas.size(), 3u);

    UIStateController::State setup(NewTroopsEffectManager::kBattlePage, {});
    UIStateController::StateChanged().Invoke(&setup);
    EXPECT_TRUE(effects->isInBattlePage);
    EXPECT_TRUE(effects->troopsEffectDatas.empty());
    std::vector<NewTroopsEffect*> flying = engine::FindObjectsOfType<NewTroopsEffect>();
    ASSERT_EQ(flying.size(), 3u) << "all three start in the same frame";
    int straight = 0;
    // SetEffect zeroes the upward range only for inventory entries, so an exact comparison with
    // zero picks them out. The two cell flights keep the Ballistic's own value.
    for (NewTroopsEffect* effect : flying) straight += effect->ballistic->maxBallisticUp == 0.0f;
    EXPECT_EQ(straight, 1) << "only the inventory one flies straight";

    // Lands every flight now, whatever its distance, which runs OnHit and shows both hidden
    // squads.
    for (NewTroopsEffect* effect : flying) effect->ballistic->ForceHitEvent();
    EXPECT_TRUE(first->currentSquadObject->activeSelf());
    EXPECT_TRUE(second->currentSquadObject->activeSelf());
    world.game.Step(2);  // 0.5 s: past the 0.3 s before the effects go
    EXPECT_EQ(live(), 0u);
}

// The page does not open again before the fight, so a squad bought on it must not wait hidden for that.
TEST(NewTroopsEffectManager, AGrantOnTheOpenSetupPageArrivesAtOnce) {
    EditorWorld world;
    NewTroopsEffectManager* effects = MakeEffects();
    world.game.Step();
    // The page is opened before any grant exists, so the queue is empty and only the flag is set.
    // The later grant has to start its own effect.
    UIStateController::State setup(NewTroopsEffectManager::kBattlePage, {});
    UIStateController::StateChanged().Invoke(&setup);
    ArmyCell* cell = world.game.ours.field->armyCells[0].get();
    cell->Setup(Squad(world.game.archer, 0), false);
    auto* cards = engine::GameObject::Create("CardsManager")->AddComponent<CardsManager>();
    world.game.Step();
    cards->AddedToCell.Invoke(cards, *cell->currentSquad, cell);
    // No step lies between the grant and this check, so the queue must be emptied inside the event
    // handler itself.
    EXPECT_TRUE(effects->troopsEffectDatas.empty());
    std::vector<NewTroopsEffect*> flying = engine::FindObjectsOfType<NewTroopsEffect>();
    ASSERT_EQ(flying.size(), 1u);
    flying[0]->ballistic->ForceHitEvent();
    EXPECT_TRUE(cell->currentSquadObject->activeSelf());
}

// Covers the two ways to fill a card, from a squad with a level and from a bare type, and then its
// growing animation when it is switched on.
TEST(SquadCardUIInfo, StarsShowTheLevelPlusOneAndATypeCardShowsNone) {
    EditorWorld world;
    engine::GameObject* object = engine::GameObject::Create("Card");
    // Kept inactive so that the animation starts at the SetActive call near the end, where its
    // first scale can be read.
    object->SetActive(false);
    auto* card = object->AddComponent<SquadCardUIInfo>();
    for (int i = 0; i < 5; ++i) card->stars.push_back(engine::GameObject::Create("Star", object));
    card->squadName = engine::GameObject::Create("Name", object)->AddComponent<engine::Text>();
    card->rareFrame = engine::GameObject::Create("Frame", object)->AddComponent<engine::Image>();
    auto* rares = engine::GameObject::Create("Rares")->AddComponent<RareInfoManager>();
    // Pure green, so the frame's green of 1 and red of 0 show that the colour came from this
    // entry.
    rares->rares = {{"Common", engine::Color(0, 1, 0, 1), "Back0"}};
    world.game.archer->SetLocalizedName("Archer");
    auto shown = [&] {
        int count = 0;
        for (auto& star : card->stars) count += star->activeSelf();
        return count;
    };
    struct Case {
        int level;
        int stars;
    };
    // Level 0 lights 1 star, level 2 lights 3 and level 4 lights all 5. Level 7 would ask for 8,
    // but the card has only 5, so the count stops there.
    for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{4, 5}, Case{7, 5}}) {
        card->Setup(Squad(world.game.archer, c.level));
        EXPECT_EQ(shown(), c.stars) << c.level;
    }
    EXPECT_EQ(card->squadName->text(), "Archer");
    EXPECT_EQ(card->rareFrame->color().g, 1.0f);
    EXPECT_EQ(card->rareFrame->color().r, 0.0f);
    // The case before left all five stars lit, so this also proves that a type card switches old
    // stars off.
    card->Setup(world.game.archer);
    EXPECT_EQ(shown(), 0);
    object->SetActive(true);
    EXPECT_EQ(object->transform().localScale().x, 0.0f) << "grows from nothing";
    // One step is 0.25 s, by which time the card must have reached full size.
    world.game.Step();
    EXPECT_EQ(object->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace Tovarin::editor_test
