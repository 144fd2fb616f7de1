/*
 * Checks a HeroPoint's highlight by stepping a Player and reading back the colour its renderer was
 * given. The fixture builds one point with a mesh renderer that starts disabled. The tests then
 * start the highlight and end it either directly or by hiding the object.
 */
#include "meta/heroes/hero_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/time/time_manager.h"
#include "meta/heroes/register_meta_heroes_types.h"

namespace Tovarin {
namespace {

struct HeroPointTestTypes {
    HeroPointTestTypes() { RegisterMetaHeroesTypes(); }
};

class HeroPointTest : public ::testing::Test {
  protected:
    static constexpr float dt = 0.25f;

    HeroPointTest() {
        TimeManagement::TimeManager::Instance();
        object = engine::GameObject::Create("HeroPoint");
        // Kept inactive until the fields are set, so that Construct looks up "_Tint" and not the
        // default "_Color".
        object->SetActive(false);
        renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->set_enabled(false);
        point = object->AddComponent<HeroPoint>();
        point->highlightRenderer = renderer;
        point->highlightColor = engine::Color(1, 0.5f, 0, 1);
        point->colorPropertyName = "_Tint";
        object->SetActive(true);
        player->Step(dt);
    }

    // Reads the colour under "_Tint", so a colour written to another property would not be found.
    engine::Color Drawn() const {
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetColor("_Tint");
    }

    // Declared before the player: members are initialised in this order, so the types are
    // registered before the player exists.
    HeroPointTestTypes types;
    std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
    engine::GameObject* object = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    HeroPoint* point = nullptr;
};

// While highlighted the colour pulses with the game time: its alpha is (sin t + 1) / 2.
TEST_F(HeroPointTest, TheHighlightPulsesWithTheGameTime) {
    point->StartHighlight();
    EXPECT_TRUE(renderer->enabled());
    for (int frame = 0; frame < 4; ++frame) {
        player->Step(dt);
        float t = static_cast<float>(engine::Time::time());
        engine::Color drawn = Drawn();
        EXPECT_FLOAT_EQ(drawn.a, (std::sin(t) + 1) / 2) << t;
        EXPECT_EQ(drawn.r, 1);
        EXPECT_EQ(drawn.g, 0.5f);
    }
    point->EndHighlight();
    EXPECT_FALSE(renderer->enabled());
    // Kept to compare after one more step. Time moves on by 0.25, so a highlight still pulsing
    // would show a different alpha.
    engine::Color last = Drawn();
    player->Step(dt);
    EXPECT_EQ(Drawn().a, last.a) << "no pulse after the end";
}

// Hiding the point ends its highlight.
TEST_F(HeroPointTest, HidingThePointEndsItsHighlight) {
    point->StartHighlight();
    object->SetActive(false);
    EXPECT_FALSE(point->IsHighlighted());
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
}  // namespace Tovarin
