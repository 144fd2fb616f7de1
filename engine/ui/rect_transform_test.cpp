/*
 * Checks the placement of rectangles under an 800 by 600 root canvas: anchors, pivots, offsets,
 * nesting, outside moves, hit tests and the canvas scale factor. Most tests create children, set a
 * few properties and compare the result in screen pixels, where the canvas centre is (400, 300).
 * The player is never stepped, so each expected change has to be visible without a frame passing.
 * Two tests run through a table of cases, reusing the same canvas for every row.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {
namespace {

// Compares the lower-left corner and the size, with a tolerance because the values have passed
// through Transform arithmetic in floats.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(800, 600);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    RectTransform* Child(const char* name, GameObject* parent) {
        return RectTransform::Ensure(*GameObject::Create(name, parent));
    }
    Player player;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// One row of the placement table: the values to set, in the order the test applies them, and the
// resulting rectangle in screen pixels.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screenRect;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleOnTheScreen) {
    // In the top-right case the pivot lands at (800 - 10, 600 - 20) and is the rectangle's own
    // upper-right corner, so it starts at (690, 530). In the stretched case the negative delta
    // becomes a margin split evenly by the central pivot: 10 at each side, 20 above and below.
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {690, 530, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
        {"row stretched, pivot at bottom",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         {0, 305, 800, 30}},
    };
    for (const auto& c : cases) {
        // A failure inside ExpectRect is reported at the helper's line, so the case name is needed
        // to tell which row failed.
        SCOPED_TRACE(c.name);
        RectTransform* r = Child(c.name, canvasObject);
        r->set_anchorMin(c.anchorMin);
        r->set_anchorMax(c.anchorMax);
        r->set_pivot(c.pivot);
        r->set_anchoredPosition(c.anchoredPosition);
        r->set_sizeDelta(c.sizeDelta);
        ExpectRect(r->worldRect(), c.screenRect.x, c.screenRect.y, c.screenRect.width, c.screenRect.height);
        // Reading the value back shows that the Transform position written during placement was
        // not taken for an outside move.
        EXPECT_EQ(r->anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, NestedRectanglesFollowParentsScaleAndCanvasFactor) {
    canvas->set_scaleFactor(2.0f);
    RectTransform* root = canvas->rectTransform();
    ExpectRect(root->rect(), -200, -150, 400, 300);  // the screen in canvas units

    RectTransform* panel = Child("Panel", canvasObject);
    panel->set_anchorMin({0, 0});
    panel->set_anchorMax({1, 1});
    panel->set_offsetMin({10, 20});
    panel->set_offsetMax({-30, -40});
    // Margins are in canvas units: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240 high. On the
    // screen the factor of 2 doubles them, so the panel starts at (20, 40).
    ExpectRect(panel->rect(), -180, -120, 360, 240);
    ExpectRect(panel->worldRect(), 20, 40, 720, 480);

    RectTransform* badge = Child("Badge", &panel->gameObject());
    badge->set_anchorMin({1, 1});
    badge->set_anchorMax({1, 1});
    badge->set_pivot({1, 1});
    badge->set_sizeDelta({50, 20});
    badge->set_anchoredPosition({-5, -5});
    // Local scale shrinks the badge about its pivot but not its offset, which is in the panel's
    // units. The panel's upper-right corner is at (740, 520); 5 units are 10 pixels, so the pivot
    // is at (730, 510), and 50 by 20 units at 0.5 * 2 stay 50 by 20 pixels.
    badge->transform().set_localScale({0.5f, 0.5f, 1});
    ExpectRect(badge->worldRect(), 680, 490, 50, 20);

    auto corners = badge->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(corners[1].x, 680, 1e-3f);
    EXPECT_NEAR(corners[1].y, 510, 1e-3f);
    EXPECT_NEAR(corners[3].x, 730, 1e-3f);
    EXPECT_NEAR(corners[3].y, 490, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeAndScreenChangeMoveAnchoredChildren) {
    RectTransform* panel = Child("Panel", canvasObject);
    panel->set_sizeDelta({200, 100});
    RectTransform* corner = Child("Corner", &panel->gameObject());
    corner->set_anchorMin({1, 1});
    corner->set_anchorMax({1, 1});
    corner->set_sizeDelta({10, 10});
    // The panel's right edge is at 400 + 100; after the resize below it is at 400 + 150.
    EXPECT_NEAR(corner->transform().position().x, 500, 1e-3f);

    panel->set_sizeDelta({300, 100});
    // The child's Transform follows without the child being touched.
    EXPECT_NEAR(corner->transform().position().x, 550, 1e-3f);

    RectTransform* edge = Child("Edge", canvasObject);
    edge->set_anchorMin({1, 0});
    edge->set_anchorMax({1, 0});
    Screen::SetResolution(1000, 600);
    // The anchor is the screen's lower-right corner, so the object follows the new width, while
    // the canvas itself is centred again at 500.
    EXPECT_NEAR(edge->transform().position().x, 1000, 1e-3f);
    EXPECT_NEAR(canvasObject->transform().position().x, 500, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformBecomesTheAnchoredPosition) {
    RectTransform* item = Child("Item", canvasObject);
    item->transform().set_position({500, 320, 0});
    // The anchor reference is the canvas centre, hence (500 - 400, 320 - 300).
    EXPECT_EQ(item->anchoredPosition(), Vector2(100, 20));
    // A value set after an outside move must win over it: 400 - 50 = 350.
    item->set_anchoredPosition({-50, 0});
    EXPECT_NEAR(item->transform().position().x, 350, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointContainmentHonoursRotationScaleAndEdges) {
    RectTransform* bar = Child("Bar", canvasObject);
    // Covers 300 to 500 across and 275 to 325 up, so the point at height 330 lies just above it.
    bar->set_sizeDelta({200, 50});
    EXPECT_TRUE(bar->RectangleContainsScreenPoint({300, 300}));   // minimum edge inside
    EXPECT_FALSE(bar->RectangleContainsScreenPoint({500, 300}));  // maximum edge outside
    EXPECT_FALSE(bar->RectangleContainsScreenPoint({400, 330}));

    // After the quarter turn the bar covers 375 to 425 across and 200 to 400 up, which swaps the
    // answers for points along the two axes.
    bar->transform().set_localEulerAngles({0, 0, 90});
    EXPECT_TRUE(bar->RectangleContainsScreenPoint({400, 380}));
    EXPECT_FALSE(bar->RectangleContainsScreenPoint({480, 300}));

    Vector2 local;
    ASSERT_TRUE(bar->ScreenPointToLocalPointInRectangle({400, 380}, local));
    // The point lies 80 above the centre, and the rotation carries local +x to screen +y, so it
    // reads as x = 80.
    EXPECT_NEAR(local.x, 80, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);

    // With no width left, no screen point can be mapped back, so even the centre is outside.
    bar->transform().set_localScale({0, 1, 1});
    EXPECT_FALSE(bar->RectangleContainsScreenPoint({400, 300}));
}

TEST_F(RectTransformTest, SizeHelpersKeepOrSetAnchors) {
    RectTransform* r = Child("R", canvasObject);
    r->set_anchorMin({0, 0});
    r->set_anchorMax({0.5f, 1});
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(r->rect().width, 100, 1e-3f);
    // The anchors span half of 800, so the delta must remove 300 of those 400.
    EXPECT_NEAR(r->sizeDelta().x, -300, 1e-3f);

    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    // On the vertical axis the top edge is at 600 - 10 and the bottom 40 lower. Horizontally the
    // earlier anchors still hold: their middle is at 200, and a width of 100 starts at 150.
    ExpectRect(r->worldRect(), 150, 550, 100, 40);
}

// One row of the scaler table: the match settings, the screen size and the factor they should
// give.
struct ScalerCase {
    const char* name;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    int width, height;
    float factor;
};

TEST_F(RectTransformTest, CanvasScalerDerivesTheFactorFromTheScreen) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({800, 600});
    // At 1600 by 600 the width ratio to the reference is 2 and the height ratio 1. Match 0 takes
    // the width, match 1 the height, and 0.5 averages the logarithms, giving the square root of 2.
    // Expand takes the smaller ratio and Shrink the larger.
    const ScalerCase cases[] = {
        {"same aspect", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1600, 1200, 2.0f},
        {"width", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1600, 600, 2.0f},
        {"height", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1600, 600, 1.0f},
        {"half way, in log space", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1600, 600,
         1.41421356f},
        {"expand", CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1600, 600, 1.0f},
        {"shrink", CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1600, 600, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
        // The canvas always spans the whole screen, so its width in units is the pixel width
        // divided by the factor.
        EXPECT_NEAR(canvas->rectTransform()->rect().width, static_cast<float>(c.width) / c.factor, 1e-2f);
    }
    // The last case left the factor at 2, so a result of 1 shows that switching the scaler off
    // resets it.
    scaler->set_enabled(false);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(RectTransformTest, NestedCanvasSharesTheRootFactorAndIsNotDriven) {
    canvas->set_scaleFactor(2.0f);
    RectTransform* inner = Child("Inner", canvasObject);
    auto* nested = inner->gameObject().AddComponent<Canvas>();
    inner->set_sizeDelta({10, 10});
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->scaleFactor(), 2.0f);
    EXPECT_EQ(nested->rootCanvas(), canvas);
    // The factor is applied once, by the root: 10 units become 20 pixels around the centre,
    // although the nested canvas reports the same factor. Its size delta also survives, as only a
    // root canvas is sized from the screen.
    ExpectRect(inner->worldRect(), 390, 290, 20, 20);
}

}  // namespace
}  // namespace engine
