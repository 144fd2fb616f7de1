/*
 * Drives a ScrollRect by calling its handlers and properties directly, and steps a Player for what
 * happens in LateUpdate: size changes, the elastic return and inertia. The fixture's listener
 * collects reported positions in events, so tests can check how often a change is announced as
 * well as where the content ends.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60;

class ScrollRectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(800, 600);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        view = RectTransform::Ensure(*GameObject::Create("View", canvas));
        view->set_sizeDelta({200, 200});  // the middle of the screen: (300, 200) to (500, 400)
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = RectTransform::Ensure(*GameObject::Create("Content", &view->gameObject()));
        // Anchored and pivoted at the top edge and stretched sideways, so anchored y is the
        // distance scrolled down: 0 at the top, 400 at the bottom.
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 600});  // 400 more than the view shows
        scroll->content = content;
        scroll->onValueChanged.Add([this](Vector2 p) { events.push_back(p); });
    }
    PointerEventData At(float x, float y) {
        PointerEventData e;
        e.position = Vector2(x, y);
        return e;
    }

    Player player;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> events;
};

TEST_F(ScrollRectTest, NormalizedPositionIsClampedAndReportedWhenItChanges) {
    EXPECT_EQ(scroll->normalizedPosition(), Vector2(0, 1));  // at the top; nothing hidden sideways
    scroll->set_verticalNormalizedPosition(0.25f);
    // 0.25 of the 400 hidden units lie below the view, which leaves 300 above it.
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 300));
    scroll->set_verticalNormalizedPosition(0.25f);
    scroll->set_verticalNormalizedPosition(7);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
    scroll->set_horizontalNormalizedPosition(0.5f);  // the content fits: no movement
    // Two events from four calls: the repeated 0.25 moves nothing and 7 is clamped to 1.
    EXPECT_EQ(events, (std::vector<Vector2>{{0, 0.25f}, {0, 1}}));

    auto* bar = GameObject::Create("Bar")->AddComponent<Scrollbar>();
    scroll->set_verticalScrollbar(bar);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_EQ(bar->value(), 0.5f);
    EXPECT_NEAR(bar->size(), 1.0f / 3, 1e-6f);
    // Goes the other way, from the bar through its listener to the content.
    bar->set_value(0);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.0f);

    // A content that grows moves the position without anyone scrolling; the next frame reports it.
    scroll->set_verticalNormalizedPosition(0.5f);
    events.clear();
    // The top edge stays 200 above the view while hidden content grows from 400 to 800, so 600 of
    // 800 lie below: 0.75.
    content->set_sizeDelta({0, 1000});
    player.Step(dt);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].y, 0.75f);
}

TEST_F(ScrollRectTest, OverscrollStretchesLessThanTheFingerAndSpringsBack) {
    auto press = At(400, 300);
    scroll->OnInitializePotentialDrag(press);
    scroll->OnBeginDrag(press);
    auto pull = At(400, 200);  // 100 down, past the top of the content
    scroll->OnDrag(pull);
    float stretched = content->anchoredPosition().y;
    // The 100 unit pull is damped to about 43.
    EXPECT_LT(stretched, -40.0f);
    EXPECT_GT(stretched, -50.0f);
    scroll->OnEndDrag(pull);
    // Two seconds, ample for an elasticity of 0.1; the cutoff for small speeds is what makes the
    // velocity exactly zero.
    player.StepFrames(120, dt);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), Vector2());
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndDies) {
    // Without limits no correction can interfere, so only inertia moves the content after release.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    auto e = At(400, 300);
    scroll->OnBeginDrag(e);
    // Lets LateUpdate record the resting position that the first velocity sample is measured from.
    player.Step(dt);
    for (float y : {310.0f, 320.0f, 330.0f}) {
        e = At(400, y);
        scroll->OnDrag(e);
        // Each step takes one sample of 10 units per frame, so the blended velocity climbs towards
        // 600 without reaching it.
        player.Step(dt);
    }
    scroll->OnEndDrag(e);
    EXPECT_GT(scroll->velocity().y, 0.0f);
    player.Step(dt);
    float carried = content->anchoredPosition().y;
    // The drag itself accounts for 30; anything more came from coasting.
    EXPECT_GT(carried, 30.0f);
    player.StepFrames(600, dt);
    EXPECT_EQ(scroll->velocity(), Vector2());
    float rest = content->anchoredPosition().y;
    // One more frame shows that the content is truly at rest, not just slow.
    player.Step(dt);
    EXPECT_EQ(content->anchoredPosition().y, rest);
    EXPECT_EQ(content->anchoredPosition().x, 0.0f);

    scroll->set_enabled(false);  // a disabled view ignores drags
    e = At(400, 300);
    scroll->OnBeginDrag(e);
    EXPECT_FALSE(scroll->dragging());
}

}  // namespace
}  // namespace engine
