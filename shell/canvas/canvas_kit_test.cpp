/*
 * Runs the canvas widgets and placement helpers in a live engine player and compares the resulting
 * sizes, offsets, textures and clock values with numbers worked out by hand. The fixture registers
 * the lifetime types and holds the player; tests that depend on frame updates advance it with Step
 * or StepFrames. Objects whose components need references are created inactive, wired and then
 * activated, because Awake or the first update reads those fields. Screen size and density are set
 * through static calls, so the tests that measure them set both first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/screen.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "shell/canvas/canvas_dpi_scaler.h"
#include "shell/canvas/canvas_extensions.h"
#include "shell/canvas/motion_widgets.h"
#include "shell/canvas/register_shell_canvas_types.h"
#include "shell/canvas/screen_widgets.h"

namespace Tovarin {
namespace {

// Seconds per simulated frame; ten frames make 0.2 s of unscaled time.
constexpr float kFrame = 0.02f;

// The test framework builds a new fixture for each test, so objects made in one test belong to
// that test's own player.
class CanvasKitTest : public ::testing::Test {
  protected:
    // Runs after the player member is constructed and once per test, so the registrations are
    // repeated within one process; RegisterShellCanvasTypes allows that.
    CanvasKitTest() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterShellCanvasTypes();
    }

    engine::Player player;
};

// The curve is the identity, so the factor is the diagonal in inches.
CanvasDPIScaler* MakeScaler() {
    // Inactive while it is wired, so the DPI scaler is first enabled with its canvasScaler and
    // curve already in place.
    engine::GameObject* object = engine::GameObject::Create("Canvas");
    object->SetActive(false);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(engine::Vector2(1440, 2560));
    auto* dpi = object->AddComponent<CanvasDPIScaler>();
    dpi->canvasScaler = scaler;
    // Input and output are equal from 0 to 100; the diagonals used here stay below 12 inches, well
    // inside that range.
    dpi->inchesToScaleCurve = engine::AnimationCurve::Linear(0, 0, 100, 100);
    object->SetActive(true);
    return dpi;
}

// The diagonal of 1080 x 1920 is sqrt(1080² + 1920²) = 2202.907 pixels, which at 400 dots per inch
// gives 5.507 inches. A reported density of 0 has to be replaced by 300, giving 7.343 inches
// instead of a division by zero.
TEST_F(CanvasKitTest, TheScalerMeasuresTheDiagonalByTheDensityTheScreenReports) {
    struct Case {
        int width, height;
        float dpi;
        float inches;
    } cases[] = {
        {1080, 1920, 400, 2202.907f / 400},
        {1920, 1080, 0, 2202.907f / 300},   // wide without a density
        {1080, 2400, 0, 2631.8245f / 300},  // tall without a density: the same fall-back, never 0
        {1536, 2048, 0, 2560.0f / 300},
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        engine::Screen::set_dpi(c.dpi);
        CanvasDPIScaler* scaler = MakeScaler();
        player.Step(kFrame);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.dpi));
        // Checked apart from the value so that a division by a zero density shows up as such in
        // the output.
        EXPECT_TRUE(std::isfinite(scaler->inches));
        EXPECT_NEAR(scaler->inches, c.inches, 1e-3f);
        const engine::Vector2 reference = scaler->canvasScaler->referenceResolution();
        // The factor scales only the reference width: 5.507 inches turn 1440 into about 7930. The
        // wider tolerance allows for the inches' rounding being multiplied by 1440.
        EXPECT_NEAR(reference.x, c.inches * 1440.0f, 0.5f);
        EXPECT_EQ(reference.y, 2560.0f) << "the height stays";
        // The canvas is removed and the player stepped once more, so the next case starts without
        // the previous scaler.
        engine::Destroy(&scaler->gameObject());
        player.Step(kFrame);
    }
}

// Halving the density from 400 to 200 doubles the diagonal from 5.507 to 11.015 inches. The same
// scaler has to pick this up in one step, without being disabled and enabled again.
TEST_F(CanvasKitTest, TheScalerFollowsAScreenChangeOnTheNextFrame) {
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::set_dpi(400);
    CanvasDPIScaler* scaler = MakeScaler();
    player.Step(kFrame);
    engine::Screen::set_dpi(200);
    player.Step(kFrame);
    EXPECT_NEAR(scaler->inches, 2202.907f / 200, 1e-3f);
}

// A 2:1 picture in a 400 x 300 parent.
TEST_F(CanvasKitTest, SizeToParentKeepsTheAspectInsideThePaddedParent) {
    struct Case {
        float turn, padding;
        engine::Vector2 size;
    } cases[] = {
        {0, 0, {400, 200}},      {0, 0.1f, {360, 180}},  // 10 % of the limiting width free
        {90, 0, {300, 150}},                             // a quarter turn fits into 300 x 400
        {-90, 0.1f, {270, 135}}, {180, 0, {400, 200}},
    };
    // Unturned, the width limits: 400 wide needs 200 of the 300 high, and padding 0.1 leaves 360 x
    // 180. At 90 or -90 degrees the picture's width runs along the parent's 300 side, so it
    // becomes 300 x 150, or 270 x 135 with the padding. A half turn swaps nothing.
    for (const Case& c : cases) {
        engine::GameObject* parent = engine::GameObject::Create("Frame");
        engine::RectTransform::Ensure(*parent)->set_sizeDelta(engine::Vector2(400, 300));
        engine::GameObject* image = engine::GameObject::Create("Picture", parent);
        auto* rect = engine::RectTransform::Ensure(*image);
        image->transform().set_localRotation(engine::Quaternion::Euler(0, 0, c.turn));
        // Only the 2:1 ratio of the texture matters here; its 200 x 100 pixels appear in none of
        // the expected sizes.
        const engine::Vector2 size =
            CanvasExtensions::SizeToParent(*rect, engine::Vector2(200, 100), c.padding);
        SCOPED_TRACE(std::to_string(c.turn) + " degrees, padding " + std::to_string(c.padding));
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        // The size must be written to the rectangle as well as returned.
        EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 1e-3f);
        engine::Destroy(parent);
    }
    // Without a rectangle above, nothing changes.
    engine::GameObject* lone = engine::GameObject::Create("Lone");
    // The starting 50 x 60 differs from the texture's ratio, so an unwanted fit would change at
    // least one side.
    auto* rect = engine::RectTransform::Ensure(*lone);
    rect->set_sizeDelta(engine::Vector2(50, 60));
    const engine::Vector2 size = CanvasExtensions::SizeToParent(*rect, engine::Vector2(200, 100), 0);
    EXPECT_EQ(size.x, 50.0f);
    EXPECT_EQ(size.y, 60.0f);
}

TEST_F(CanvasKitTest, EdgeSettersKeepTheOtherCoordinateOfTheirCorner) {
    engine::GameObject* parent = engine::GameObject::Create("Frame");
    engine::RectTransform::Ensure(*parent)->set_sizeDelta(engine::Vector2(400, 300));
    auto* rect = engine::RectTransform::Ensure(*engine::GameObject::Create("Inner", parent));
    // Anchors at the parent's corners make offsetMin the distance from the lower left corner and
    // offsetMax the one from the upper right corner.
    rect->set_anchorMin(engine::Vector2(0, 0));
    rect->set_anchorMax(engine::Vector2(1, 1));
    // Four different values, so a setter that overwrites its neighbour is noticed.
    rect->set_offsetMin(engine::Vector2(1, 2));
    rect->set_offsetMax(engine::Vector2(-3, -4));
    // Left goes to offsetMin.x with its sign kept. Top is positive inward while offsetMax.y grows
    // upward, so 20 is stored as -20.
    CanvasExtensions::SetLeft(*rect, 10);
    CanvasExtensions::SetTop(*rect, 20);
    EXPECT_EQ(rect->offsetMin().x, 10.0f);
    EXPECT_EQ(rect->offsetMin().y, 2.0f);
    EXPECT_EQ(rect->offsetMax().x, -3.0f);
    EXPECT_EQ(rect->offsetMax().y, -20.0f);
    // Right is negated like top, bottom keeps its sign like left; the earlier left and top values
    // must survive both calls.
    CanvasExtensions::SetRight(*rect, 30);
    CanvasExtensions::SetBottom(*rect, 40);
    EXPECT_EQ(rect->offsetMax().x, -30.0f);
    EXPECT_EQ(rect->offsetMax().y, -20.0f);
    EXPECT_EQ(rect->offsetMin().x, 10.0f);
    EXPECT_EQ(rect->offsetMin().y, 40.0f);
}

// Widgets on game time stand still in a pause; those on real time do not.
TEST_F(CanvasKitTest, MotionWidgetsAndTheShaderClockRunOnTheirTimes) {
    engine::GameObject* object = engine::GameObject::Create("Widgets");
    auto* spin = object->AddComponent<ZRotation>();
    spin->speed = 50;
    engine::GameObject* bob = engine::GameObject::Create("Bob");
    auto* sine = bob->AddComponent<SinMovement>();
    sine->amplitude = 2;
    sine->speed = 1;
    object->AddComponent<ShadersManager>();
    // 50 degrees per second over 10 frames of 0.02 s turn the object by 10 degrees, far from the
    // wrap at 360.
    player.StepFrames(10, kFrame);
    const float turned = object->transform().localEulerAngles().z;
    EXPECT_NEAR(turned, 50 * 10 * kFrame, 1e-3f);
    EXPECT_NEAR(engine::Shader::GetGlobalFloat(ShadersManager::kTimeName),
                static_cast<float>(engine::Time::time()), 1e-4f);

    // A time scale of 0 stops game time but not unscaled time, which separates the spin and the
    // shader clock from the bobbing.
    engine::Time::setTimeScale(0);
    const float clock = engine::Shader::GetGlobalFloat(ShadersManager::kTimeName);
    player.StepFrames(10, kFrame);
    EXPECT_NEAR(object->transform().localEulerAngles().z, turned, 1e-3f);
    EXPECT_EQ(engine::Shader::GetGlobalFloat(ShadersManager::kTimeName), clock);
    EXPECT_NEAR(bob->transform().localPosition().y,
                2 * std::sin(static_cast<float>(engine::Time::unscaledTime())), 1e-4f);
    // Rules out a pass in which the widget never moved and both sides of the comparison above were
    // zero.
    EXPECT_NE(bob->transform().localPosition().y, 0.0f);
}

// The root has the ratio 400 / 300 = 1.33. A square sprite is narrower, so the width is matched
// and the height overflows to 400; a 4:1 sprite is wider, so the height is matched and the width
// becomes 4 * 300 = 1200.
TEST_F(CanvasKitTest, FitToRectCoversTheRectangleKeepingTheSpriteAspect) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::RectTransform::Ensure(*root)->set_sizeDelta(engine::Vector2(400, 300));
    engine::GameObject* picture = engine::GameObject::Create("Picture", root);
    engine::RectTransform::Ensure(*picture);
    picture->SetActive(false);
    // fillRect stays unset, which makes the widget fall back to the rectangle of the hierarchy's
    // root.
    auto* fit = picture->AddComponent<FitToRect>();
    fit->image = picture->AddComponent<engine::Image>();
    fit->spriteSize = engine::Vector2(100, 100);
    picture->SetActive(true);
    player.Step(kFrame);
    EXPECT_EQ(picture->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vector2(400, 400));
    fit->spriteSize = engine::Vector2(400, 100);
    player.Step(kFrame);
    EXPECT_EQ(picture->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vector2(1200, 300));
}

// Sizes 8 to 89 are 82 steps, and two styles make 164 texts per font. The first and last texts
// also pin the creation order: font, then size, then normal before bold.
TEST_F(CanvasKitTest, TheFontWarmerMakesEverySizeInBothStyles) {
    engine::GameObject* object = engine::GameObject::Create("Fonts");
    object->SetActive(false);
    object->AddComponent<FontsPreCacheManager>()->fonts = {"Main", "Titles"};
    object->SetActive(true);
    const auto texts = object->GetComponentsInChildren<engine::Text>(true);
    ASSERT_EQ(texts.size(), 2u * 164u);
    EXPECT_EQ(texts.front()->gameObject().name(), "Main");
    EXPECT_EQ(texts.front()->fontSize, 8);
    EXPECT_EQ(texts.back()->gameObject().name(), "Titles");
    EXPECT_EQ(texts.back()->fontSize, 89);
    EXPECT_EQ(texts.back()->fontStyle, engine::Text::FontStyle::Bold);
    EXPECT_EQ(texts.back()->text(), "abc");
}

TEST_F(CanvasKitTest, TheAdvertStripHidesWhileDraggingUnlessTheVipTierIsHigh) {
    engine::SettingsStore settings;
    // Makes this store the current one for the test, which is where the widget looks up the tier.
    engine::SettingsStore::Scope scope(settings);
    engine::GameObject* strip = engine::GameObject::Create("Ad");
    auto* roll = engine::GameObject::Create("Scroll")->AddComponent<ScrollViewRoll>();
    roll->AdTransform = strip;
    engine::PointerEventData drag;
    // 4 is the highest tier with adverts and 5 the first without, so both sides of the limit are
    // tried; 0 stands for an ordinary player.
    for (int tier : {0, 4, 5}) {
        settings.SetInt(ScrollViewRoll::kVipKey, tier);
        roll->OnBeginDrag(drag);
        EXPECT_EQ(strip->activeSelf(), tier > 4) << "tier " << tier;
        roll->OnEndDrag(drag);
        EXPECT_TRUE(strip->activeSelf());
    }
}

TEST_F(CanvasKitTest, TheShadowTargetIsTheScreenSizeAndGoesToTheProjectorMaterial) {
    engine::Screen::SetResolution(800, 600);
    engine::GameObject* cameraObject = engine::GameObject::Create("ShadowCamera");
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* projector = engine::GameObject::Create("Projector");
    projector->SetActive(false);
    engine::GameObject* object = engine::GameObject::Create("Shadows");
    object->SetActive(false);
    auto* shadows = object->AddComponent<ShadowManager>();
    shadows->camera = camera;
    shadows->projector = projector;
    shadows->projectorMaterial = std::make_shared<engine::Material>("Projector/Shadow");
    object->SetActive(true);
    // Both objects are checked before any step because Awake has to switch them on during
    // activation.
    EXPECT_TRUE(cameraObject->activeSelf());
    EXPECT_TRUE(projector->activeSelf());
    // Start makes the texture, and it needs a frame to run.
    player.Step(kFrame);
    ASSERT_NE(shadows->renderTexture, nullptr);
    EXPECT_EQ(shadows->renderTexture->width(), 800);
    EXPECT_EQ(shadows->renderTexture->height(), 600);
    EXPECT_EQ(shadows->renderTexture->depth(), 16);
    EXPECT_NEAR(shadows->projectorAspectRatio, 800.0f / 600.0f, 1e-5f);
    // The material must hold the very same texture object, not one of equal size.
    EXPECT_EQ(shadows->projectorMaterial->GetTexture(ShadowManager::kShadowTextureName),
              shadows->renderTexture);
}

}  // namespace
}  // namespace Tovarin
