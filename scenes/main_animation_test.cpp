/*
 * Runs the main scene and checks that units draw from the loaded animation atlas. The helpers find
 * the atlas texture, a unit's animator and its attack, and DrawnOf reads the values set on a
 * renderer so that ExpectDraws can compare them with an animation's slice. The tests cover the
 * state after loading, a real attack in a campaign battle, a hand-made request with its blend in
 * both directions, and a second load of the scene.
 */
#include "scenes/main_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/animations_atlas.h"
#include "battle/animation/animator_ability.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "scenes/main_scene.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Game = MainGame;

// Picks the render texture or the plain atlas by the same flag BuildAnimation uses, so both refer
// to one texture. Returns null while there is no loader or no atlas.
std::shared_ptr<engine::Texture> LoadedAtlas() {
    AnimationAtlasLoader* loader = AnimationAtlasLoader::Instance();
    if (!loader || !loader->atlas) return nullptr;
    const AnimationsAtlas& atlas = *loader->atlas;
    if (atlas.UseRenderTexture()) return atlas.renderTextureAtlas;
    return atlas.atlas;
}

// Passes null through, so callers can hand over a unit without checking it and test only the
// result.
AnimatorAbility* ModelOf(Character* unit) {
    return unit ? unit->GetAbility<AnimatorAbility>() : nullptr;
}

// The unit's attack ability: the setter of its attack requests, their kind and its attack cycle.
struct Attack {
    IEngineObject* setter = nullptr;
    const CharacterAnimationType* kind = nullptr;
    // An empty Attack has a null setter, which is what callers test; the -1 only marks that no
    // cycle was read.
    float cycle = -1;
};

// Melee is asked first, so a unit carrying both abilities is reported by its melee attack.
Attack AttackOf(Character& unit) {
    if (auto* melee = unit.GetAbility<MeleeAttackAbility>())
        return Attack{melee, melee->attackAnimation.get(), melee->attackRate};
    if (auto* ranged = unit.GetAbility<RangeAttackAbility>())
        return Attack{ranged, ranged->attackAnimation.get(), ranged->attackRate};
    return Attack{};
}

// The vectors carry two animations at once, the one blended from and the current one. In frames, x
// and y are the earlier start and end and z and w the current ones. In times, x and y are the two
// start times and z and w the loop flags. In lengths, x is the earlier length and y the current
// one.
struct Drawn {
    std::shared_ptr<engine::Texture> posTex;
    float vertexOffset;
    engine::Vector4 frames, times, lengths;
    float blendStart;
    engine::Vector4 blendColor;
};

// What a drawing backend reads off the unit's renderer.
Drawn DrawnOf(const engine::Renderer& renderer) {
    auto id = [](const char* name) { return engine::Shader::PropertyToID(name); };
    return Drawn{renderer.ResolveTexture(id("_PosTex")),         renderer.ResolveFloat(id("_VertexOffset")),
                 renderer.ResolveVector(id("_AnimationFrames")), renderer.ResolveVector(id("_DT")),
                 renderer.ResolveVector(id("_Length")),          renderer.ResolveFloat(id("_BlendStart")),
                 renderer.ResolveVector(id("_BlendColor"))};
}

// The current components of the drawn values are the animation's atlas slice, played over `length`.
void ExpectDraws(const Drawn& drawn, const CharacterAnimation& animation, float length) {
    const CharacterAnimation::AnimationTextureSlice& slice = animation.slice;
    EXPECT_EQ(drawn.vertexOffset, slice.atlasVertexOffset);
    EXPECT_EQ(drawn.frames.z, slice.atlasStartFrame);
    EXPECT_EQ(drawn.frames.w, slice.atlasEndFrame);
    // The current animation starts at the moment the blend starts, so both values must be the same
    // number.
    EXPECT_EQ(drawn.times.y, drawn.blendStart);
    // Looping is passed as a sign: 1 for a looping slice, -1 for one that plays once.
    EXPECT_EQ(drawn.times.w, slice.loop ? 1.0f : -1.0f);
    EXPECT_EQ(drawn.lengths.y, length);
}

// Does nothing when the button is missing or hidden, so the caller can keep trying while pages
// change.
void Press(UIStateController& screens, const std::string& page, const char* name) {
    engine::Button* button = FindPageButton(screens, page.c_str(), name);
    if (button && button->gameObject().activeInHierarchy()) button->Click();
}

// The first living unit of the war whose shown animation is its attack ability's request.
Character* FindAttacker(const WarManager& war) {
    // The player's side is searched first, so its unit is returned when both sides attack in the
    // same frame.
    for (const EngineInterfacedList<Character>* side : {&war.playerCharacters, &war.botCharacters}) {
        for (int i = 0; i < side->Count(); ++i) {
            Character* unit = (*side)[i];
            AnimatorAbility* model = ModelOf(unit);
            if (!model || !model->CurrentAnimation()) continue;
            Attack attack = AttackOf(*unit);
            // The match is on who made the request, not on the animation's kind, so an animation
            // asked for by another ability does not count.
            if (attack.setter && model->CurrentAnimation()->setterID == attack.setter->GetInstanceID())
                return unit;
        }
    }
    return nullptr;
}

TEST(MainAnimationTest, TheSceneLoadsTheAtlasOnceIntoTheUnitMaterial) {
    Game game;
    // The search proves there is exactly one loader, which Instance alone could not show.
    std::vector<AnimationAtlasLoader*> loaders = engine::FindObjectsOfType<AnimationAtlasLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(AnimationAtlasLoader::Instance(), loaders.front());
    std::shared_ptr<engine::Texture> atlas = LoadedAtlas();
    ASSERT_NE(atlas, nullptr) << "the atlas was not loaded";
    ASSERT_FALSE(loaders.front()->atlas->materials.empty());

    // Every unit standing on the player's field draws with the atlas material, untinted.
    ArmyFieldAbility* field = ArmyManager::Instance()->playerArmy.get();
    int units = 0;
    for (const auto& cell : field->armyCells) {
        engine::GameObject* squad = cell->currentSquadObject.get();
        // Cells without a squad are normal and are passed over; the count at the end keeps an
        // empty field from passing unnoticed.
        if (!squad) continue;
        for (Character* unit : squad->GetComponentsInChildren<Character>()) {
            AnimatorAbility* model = ModelOf(unit);
            ASSERT_NE(model, nullptr) << unit->name();
            ASSERT_NE(model->MeshRenderer(), nullptr) << unit->name();
            // Compares pointers: the renderer must share the atlas's first material itself, not an
            // equal copy.
            EXPECT_EQ(model->MeshRenderer()->sharedMaterial(), loaders.front()->atlas->materials.front());
            Drawn drawn = DrawnOf(*model->MeshRenderer());
            EXPECT_EQ(drawn.posTex, atlas) << unit->name();
            EXPECT_EQ(drawn.blendColor, engine::Vector4(0, 0, 0, 0)) << unit->name();
            ASSERT_NE(model->CurrentAnimation(), nullptr) << unit->name();
            ExpectDraws(drawn, *model->CurrentAnimation()->animation, model->CurrentAnimationLength());
            ++units;
        }
    }
    EXPECT_GT(units, 0) << "a new game's field holds squads";
}

// A campaign battle started through the pages: the first unit to attack draws its attack from the atlas,
// over its attack cycle, blending from what it showed before.
TEST(MainAnimationTest, AUnitThatAttacksInABattleDrawsItsAttack) {
    Game game;
    std::shared_ptr<engine::Texture> atlas = LoadedAtlas();
    ASSERT_NE(atlas, nullptr);
    UIStateController* screens = UIStateController::Instance();
    ASSERT_NE(screens, nullptr);

    Character* attacker = nullptr;
    // With 30 frames to the second this allows 120 seconds, or 3600 steps, to get through the
    // pages and see an attack. The loop stops on the frame an attacker is found, which the timing
    // checks below rely on.
    for (int frame = 0; frame < 120 * 30 && !attacker; ++frame) {
        game.Step();
        UIStateController::State* state = screens->CurrentState();
        // Before any page is open the name is empty and matches neither page, so nothing is
        // pressed.
        std::string page = state ? state->name : "";
        // Twice a second, as a player would tap through.
        if (frame % 15 == 0 && page == "HomePage") Press(*screens, page, MainScreens::kPlayButton);
        if (frame % 15 == 0 && page == "BattleSettingsPage") Press(*screens, page, MainScreens::kFightButton);
        WarManager* war = WarManager::Instance();
        if (war && war->IsWarRunning()) attacker = FindAttacker(*war);
    }
    ASSERT_NE(attacker, nullptr) << "no unit attacked";

    AnimatorAbility* model = ModelOf(attacker);
    const AnimatorAbility::AnimationData& shown = *model->CurrentAnimation();
    // The attack's own request carries priority 2, the value the hand-made request in the next
    // test uses too.
    EXPECT_EQ(shown.priority, 2);
    Drawn drawn = DrawnOf(*model->MeshRenderer());
    EXPECT_EQ(drawn.posTex, atlas);
    // The expected length is the ability's attack cycle, so the animation is stretched or squeezed
    // to fit the rate of attack.
    ExpectDraws(drawn, *shown.animation, AttackOf(*attacker).cycle);
    EXPECT_EQ(drawn.lengths.y, shown.duration);
    // The switch happened during the last frame.
    float now = static_cast<float>(engine::Time::time());
    EXPECT_LE(drawn.blendStart, now);
    // The lower bound is two steps back, which leaves one frame of slack for where in the frame
    // the switch fell.
    EXPECT_GT(drawn.blendStart, now - 2 * Game::kFrame);
}

// An attack request made on a unit's stack by hand moves what it showed (its idle) into the blend's
// first components; removing it blends back.
TEST(MainAnimationTest, AnAttackRequestOnAUnitsStackBlendsFromItsIdle) {
    Game game;
    ArmyFieldAbility* field = ArmyManager::Instance()->playerArmy.get();
    Character* unit = nullptr;
    for (const auto& cell : field->armyCells)
        if (engine::GameObject* squad = cell->currentSquadObject.get(); squad && !unit)
            if (auto units = squad->GetComponentsInChildren<Character>(); !units.empty())
                unit = units.front();
    ASSERT_NE(unit, nullptr);
    AnimatorAbility* model = ModelOf(unit);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->CurrentAnimation(), nullptr);
    // Holding the shared pointer keeps the idle animation at hand after the request replaces it as
    // the current one.
    std::shared_ptr<const CharacterAnimation> idle = model->CurrentAnimation()->animation;
    ASSERT_EQ(idle, model->animations.front()) << "a unit at rest shows its base animation";
    Attack attack = AttackOf(*unit);
    ASSERT_NE(attack.setter, nullptr);
    ASSERT_NE(attack.kind, nullptr);

    Drawn before = DrawnOf(*model->MeshRenderer());
    // Time has to move on first; otherwise the old and new blend starts could be equal and the
    // checks below could not tell them apart.
    game.Step(3);
    float requestedAt = static_cast<float>(engine::Time::time());
    ASSERT_GT(requestedAt, before.blendStart);
    // The length 2.5 is given by hand, so finding it in the drawn values shows that it comes from
    // the request and not from the slice.
    model->SetAnimation(attack.setter, attack.kind, 2, 2.5f);
    std::shared_ptr<const CharacterAnimation> attackAnimation = model->FindAnimation(attack.kind);
    ASSERT_NE(attackAnimation, nullptr);

    // Read without a step in between: the request must reach the renderer at once, not on the next
    // frame.
    Drawn drawn = DrawnOf(*model->MeshRenderer());
    ExpectDraws(drawn, *attackAnimation, 2.5f);
    EXPECT_EQ(drawn.blendStart, requestedAt);
    // What was current has moved to the first components: the idle's frames, its start time, its
    // loop flag and its own length.
    EXPECT_EQ(drawn.frames.x, idle->slice.atlasStartFrame);
    EXPECT_EQ(drawn.frames.y, idle->slice.atlasEndFrame);
    EXPECT_EQ(drawn.times.x, before.blendStart);
    EXPECT_EQ(drawn.times.z, idle->slice.loop ? 1.0f : -1.0f);
    EXPECT_EQ(drawn.lengths.x, idle->slice.duration);
    EXPECT_NE(drawn.posTex, nullptr);

    game.Step();
    // Taking the request away leaves the idle as the current animation again, now with the attack
    // in the first components.
    model->RemoveAnimation(attack.setter, attack.kind);
    Drawn back = DrawnOf(*model->MeshRenderer());
    ExpectDraws(back, *idle, idle->slice.duration);
    EXPECT_EQ(back.frames.x, attackAnimation->slice.atlasStartFrame);
    // The blend back uses the requested 2.5 as the attack's length, so the request's timing
    // outlasts its removal.
    EXPECT_EQ(back.lengths.x, 2.5f);
}

// The loader outlives the scene: loading it again keeps the one loader and its loaded atlas, and the new
// units' material samples that atlas.
TEST(MainAnimationTest, ASecondLoadOfTheSceneDrawsWithTheAtlasLoadedFirst) {
    Game game;
    AnimationAtlasLoader* first = AnimationAtlasLoader::Instance();
    ASSERT_NE(first, nullptr);
    std::shared_ptr<engine::Texture> atlas = LoadedAtlas();
    ASSERT_NE(atlas, nullptr);

    game.player->scenes().LoadScene(kMainSceneName);
    // The new scene gets the same number of start frames before anything is looked up in it.
    game.Step(Game::kStartFrames);
    std::vector<AnimationAtlasLoader*> loaders = engine::FindObjectsOfType<AnimationAtlasLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    // The same pointer as before the load shows that the loader survived and was not replaced by a
    // new one.
    EXPECT_EQ(loaders.front(), first);
    EXPECT_EQ(LoadedAtlas(), atlas) << "loaded once";

    // The field is fetched again after the load, so the units checked are the new scene's.
    ArmyFieldAbility* field = ArmyManager::Instance()->playerArmy.get();
    ASSERT_NE(field, nullptr);
    int units = 0;
    for (const auto& cell : field->armyCells) {
        engine::GameObject* squad = cell->currentSquadObject.get();
        if (!squad) continue;
        for (Character* unit : squad->GetComponentsInChildren<Character>()) {
            AnimatorAbility* model = ModelOf(unit);
            ASSERT_NE(model, nullptr);
            // The texture is compared here, not the material, since a reloaded content may bring
            // materials of its own.
            EXPECT_EQ(DrawnOf(*model->MeshRenderer()).posTex, atlas) << unit->name();
            ++units;
        }
    }
    EXPECT_GT(units, 0);
}

}  // namespace
}  // namespace Tovarin::Scenes
