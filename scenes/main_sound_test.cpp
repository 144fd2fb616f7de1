#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/animation/animator_ability.h"
#include "battle/army/army_content.h"
#include "battle/army/army_manager.h"
#include "battle/army/squad_info.h"
#include "battle/combat/damage.h"
#include "battle/combat/death_with_effect.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/json/content_reader.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_pointer.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "scenes/unit_templates.h"
#include "shell/audio/audio_content.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using engine::AudioEvent;
using engine::AudioEventKind;
using engine::AudioOutput;

// The clip ids of one authored group.
std::set<std::string> ClipsOf(const AudioContent& audio, const std::string& group) {
    std::set<std::string> ids;
    for (const AudioClipPtr& clip : audio.Group(group)->clips) ids.insert(clip->id());
    return ids;
}

// What the speakers were told to play so far, clip id -> mixer groups, cleared as it is read (the record
// keeps only the latest events, and a battle tells it more).
using Played = std::map<std::string, std::set<std::string>>;

void Collect(Played& played) {
    for (const AudioEvent& event : AudioOutput::events())
        if (event.kind == AudioEventKind::Play) played[event.clip].insert(event.group);
    AudioOutput::Clear();
}

// The mixer groups the group's clips played into; empty when none of them played.
std::set<std::string> GroupsPlayed(const Played& played, const std::set<std::string>& clips) {
    std::set<std::string> groups;
    for (const std::string& id : clips)
        if (auto found = played.find(id); found != played.end())
            groups.insert(found->second.begin(), found->second.end());
    return groups;
}

// A campaign battle of a new game played the way a player does, with the page buttons, from the home page
// to the result page: the fight sounds its strikes (sword) and shots (bow), the hits units survive and the
// deaths, all on the effects group of the mixer that the sound settings mute.
TEST(MainSoundTest, ACampaignBattlePlaysAttackHitAndDeathSounds) {
    MainGame game;
    AudioContent audio = AudioContent::LoadDefault();
    AudioOutput::Clear();

    constexpr int kFrameCap = 30 * 150;
    Played played;
    bool warStarted = false;
    double lastPress = -1;
    std::string page;
    for (int frame = 0; frame < kFrameCap && page != "ResultPage"; ++frame) {
        game.Step();
        Collect(played);
        UIStateController* screens = UIStateController::Instance();
        ASSERT_NE(screens, nullptr);
        page = screens->CurrentState() ? screens->CurrentState()->name : "";
        if (WarManager* war = WarManager::Instance(); war && war->playerCharacters.Count() > 0)
            warStarted = true;
        const char* button = page == "HomePage"             ? MainScreens::kPlayButton
                             : page == "BattleSettingsPage" ? MainScreens::kFightButton
                                                            : nullptr;
        double now = engine::Time::time();
        if (!button || now - lastPress < 0.3) continue;
        engine::Button* target = FindPageButton(*screens, page.c_str(), button);
        ASSERT_NE(target, nullptr) << page << " has no " << button;
        if (!target->gameObject().activeInHierarchy()) continue;
        lastPress = now;
        target->Click();
    }
    ASSERT_EQ(page, "ResultPage") << "the battle did not end";
    EXPECT_TRUE(warStarted);

    const std::set<std::string> effects = {audio.mixer().sfxGroup};
    for (const char* group : {"SwordHit", "BowShot", "BodyHit", "UnitDeath"})
        EXPECT_EQ(GroupsPlayed(played, ClipsOf(audio, group)), effects)
            << group << " was not heard as an effect";
}

// The coin sound follows the main scene's wallet: a rise above the highest balance sounds the coins, a
// rise after spending that stays below it does not.
TEST(MainSoundTest, TheWalletsRiseSoundsTheCoins) {
    MainGame game;
    AudioContent audio = AudioContent::LoadDefault();
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    const std::set<std::string> coins = ClipsOf(audio, "ReceiveCoins");
    auto coinSounds = [&] {
        game.Step();
        size_t count = 0;
        for (const AudioEvent& event : AudioOutput::Of(AudioEventKind::Play))
            if (coins.count(event.clip)) ++count;
        AudioOutput::Clear();
        return count;
    };
    coinSounds();

    wallet->SoftCoin + 50;
    EXPECT_EQ(coinSounds(), 1u);
    ASSERT_TRUE(wallet->SoftCoin.Spend(100));
    wallet->SoftCoin + 60;
    EXPECT_EQ(coinSounds(), 0u) << "below the highest balance seen";
}

// A tap on a page button clicks with the authored click sound, on the effects group; a tap beside the
// buttons makes none.
TEST(MainSoundTest, APageButtonClicksWithTheClickSound) {
    MainGame game;
    AudioContent audio = AudioContent::LoadDefault();
    const std::set<std::string> effects = {audio.mixer().sfxGroup};
    const std::set<std::string> click = ClipsOf(audio, "ButtonClick");
    auto tap = [&](engine::Vector2 at) {
        AudioOutput::Clear();
        PointerGesture gesture = PointerGesture::Tap(at);
        while (gesture.Feed()) game.Step();
        game.Step();
        Played played;
        Collect(played);
        return GroupsPlayed(played, click);
    };
    engine::Button* play =
        FindPageButton(*UIStateController::Instance(), "HomePage", MainScreens::kPlayButton);
    ASSERT_NE(play, nullptr);
    engine::Vector2 at = ScreenPointOf(*play->gameObject().GetComponent<engine::RectTransform>());
    EXPECT_EQ(tap(at + engine::Vector2(0, 400)), std::set<std::string>{}) << "beside the buttons";
    EXPECT_EQ(tap(at), effects);
}

// Every type of the running game carries the sound groups and death effects its army content names.
TEST(MainSoundTest, EveryTypeCarriesTheSoundsAndDeathEffectsItsContentNames) {
    MainGame game;
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    ArmyManager* manager = ArmyManager::Instance();
    ASSERT_NE(manager, nullptr);
    std::vector<SquadInfoPtr> infos = manager->squadInfos;
    infos.insert(infos.end(), manager->heroInfos.begin(), manager->heroInfos.end());
    ASSERT_EQ(infos.size(), army.troops().size() + army.heroes().size());
    int withEffect = 0;
    for (const SquadInfoPtr& info : infos) {
        SCOPED_TRACE(info->name());
        const ArmyContent::UnitType* type = army.FindType(info->name());
        ASSERT_NE(type, nullptr);
        engine::GameObject* unit = info->template_.InstantiateInactive();
        ASSERT_NE(unit, nullptr);
        auto* health = unit->GetComponentInChildren<HealthAbility>(true);
        ASSERT_NE(health, nullptr);
        auto name = [](const AudioClipsGroupPtr& group) { return group ? group->name : std::string(); };
        EXPECT_EQ(name(health->hitClip), type->sounds.hit);
        EXPECT_EQ(name(health->deathClip), type->sounds.death);
        AudioClipsGroupPtr attackClip;
        if (auto* melee = unit->GetComponentInChildren<MeleeAttackAbility>(true))
            attackClip = melee->attackClip;
        if (auto* ranged = unit->GetComponentInChildren<RangeAttackAbility>(true))
            attackClip = ranged->attackClip;
        EXPECT_EQ(name(attackClip), type->sounds.attack);
        for (AudioClipsGroupPtr group : {health->hitClip, health->deathClip, attackClip})
            EXPECT_NE(group, nullptr) << "the game's types all sound";

        auto* effect = unit->GetComponentInChildren<DeathWithEffect>(true);
        ASSERT_EQ(effect != nullptr, !type->deathEffects.empty());
        if (effect) {
            ++withEffect;
            ASSERT_EQ(effect->effectSetups.size(), type->deathEffects.size());
            for (size_t i = 0; i < type->deathEffects.size(); ++i) {
                EXPECT_EQ(effect->effectSetups[i].group, type->deathEffects[i].side);
                EXPECT_EQ(effect->effectSetups[i].effect.name(), type->deathEffects[i].effect);
            }
        }
        engine::Destroy(unit);
    }
    EXPECT_GT(withEffect, 0) << "some type of the game dies with an effect";
}

// In the running game a type whose content names a death effect dies with it: the effect stands where the
// unit fell, its model is hidden so the death animation is not seen, and the unit still leaves the world.
TEST(MainSoundTest, ATypeWithADeathEffectDiesWithIt) {
    MainGame game;
    ArmyManager* manager = ArmyManager::Instance();
    WarManager* war = WarManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(war, nullptr);
    SquadInfoPtr elemental;
    for (const SquadInfoPtr& info : manager->squadInfos)
        if (info->name() == "Elemental") elemental = info;
    ASSERT_NE(elemental, nullptr);

    const engine::Vector3 at{4, 0, 6};
    auto* unit = LifetimeManagement::LifetimePool::GetInstance<Character>(elemental->template_, nullptr, at,
                                                                          engine::Quaternion::identity);
    ASSERT_NE(unit, nullptr);
    unit->group = war->playersGroup;
    game.Step();
    auto* health = unit->GetAbility<HealthAbility>();
    auto* animator = unit->GetAbility<AnimatorAbility>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(health->IsAlive());
    engine::GameObject& model = animator->gameObject();
    ASSERT_TRUE(model.activeSelf());

    Damage hit;
    hit.damage = 1e6f;
    health->Damage(hit);

    engine::GameObject* burst = nullptr;
    for (engine::GameObject* root : engine::SceneManager::Current().GetActiveScene().GetRootGameObjects())
        if (root->name() == "ElementalBurst(Clone)") burst = root;
    ASSERT_NE(burst, nullptr) << "no effect where the unit fell";
    EXPECT_EQ(burst->transform().position(), at);
    EXPECT_FALSE(model.activeSelf());

    game.Step(3 * 30);
    EXPECT_FALSE(unit->IsLifetimeInitialized()) << "the unit stayed in the world";
}

// A sound the army content names that the audio content lacks is a content fault naming the army file and
// the field, found when the templates are made.
TEST(MainSoundTest, ASoundGroupTheAudioContentLacksIsAContentError) {
    AudioContent audio = AudioContent::LoadDefault();
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    struct Case {
        const char* key;
        std::string ArmyContent::Sounds::*name;
    };
    const std::vector<Case> cases = {{"attack", &ArmyContent::Sounds::attack},
                                     {"hit", &ArmyContent::Sounds::hit},
                                     {"death", &ArmyContent::Sounds::death}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ArmyContent::UnitType type = army.troops().at(2);
        type.sounds.*c.name = "Clang";
        std::string expected = (ArmyContent::DefaultFolder() / ArmyContent::kTroopsFile).string() +
                               ": troops[2].sounds." + c.key + ": unknown sound group \"Clang\" (not in " +
                               audio.source() + ")";
        try {
            MakeUnitTemplate(type, animations, &audio);
            ADD_FAILURE() << "made despite: " << expected;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    // Without audio content the same type is made, silent.
    ArmyContent::UnitType type = army.troops().at(2);
    type.sounds.hit = "Clang";
    EXPECT_TRUE(static_cast<bool>(MakeUnitTemplate(type, animations)));
}

}  // namespace
}  // namespace Tovarin::Scenes
