#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin {
namespace {

constexpr float kDt = 0.05f;

// A 200-high view over 600 of content, scrolled to its top; the tile sits halfway down the content, so
// the scroll value that shows it is 0.5.
class ShortageScrollTest : public ::testing::Test {
  protected:
    ShortageScrollTest() {
        engine::Screen::SetResolution(800, 600);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* view = engine::RectTransform::Ensure(*engine::GameObject::Create("View", canvas));
        view->set_sizeDelta({200, 200});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        auto* content =
            engine::RectTransform::Ensure(*engine::GameObject::Create("Content", &view->gameObject()));
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 600});
        scroll->content = content;
        bar = engine::GameObject::Create("Bar", canvas)->AddComponent<engine::Scrollbar>();
        scroll->set_verticalScrollbar(bar);
        tile = engine::RectTransform::Ensure(*engine::GameObject::Create("Tile", &content->gameObject()));
        tile->set_anchorMin({0.5f, 1});
        tile->set_anchorMax({0.5f, 1});
        tile->set_sizeDelta({100, 100});
        tile->set_anchoredPosition({0, -300});
        image = tile->gameObject().AddComponent<engine::Image>();
        window =
            engine::GameObject::Create("NotEnoughtCurrencyWindow")->AddComponent<NotEnoughtCurrencyWindow>();
        window->scrollView = scroll;
        player.Step(kDt);
        bar->set_value(1);
    }

    void Start(bool delay) {
        window->delay = delay;
        window->StartRoutine(window->WainForOpen(tile, image));
    }

    engine::Player player;
    engine::ScrollRect* scroll = nullptr;
    engine::Scrollbar* bar = nullptr;
    engine::RectTransform* tile = nullptr;
    engine::Image* image = nullptr;
    NotEnoughtCurrencyWindow* window = nullptr;
};

// Each frame the bar moves from where it is toward the target by the time accumulated so far: the
// first steps are small, and the target is reached when a second has passed.
TEST_F(ShortageScrollTest, TheBarEasesToTheTileWithinASecond) {
    Start(false);
    // The first step ran at once, with the last frame's time.
    EXPECT_NEAR(bar->value(), 1 - 0.5f * 0.05f, 1e-4f);
    player.Step(kDt);
    const float first = 1 - 0.5f * 0.05f;
    EXPECT_NEAR(bar->value(), first + (0.5f - first) * 0.1f, 1e-4f);
    player.StepFrames(18, kDt);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(ShortageScrollTest, WithTheDelayNothingMovesForAQuarterSecondOfGameTime) {
    Start(true);
    player.StepFrames(5, kDt);  // 0.25 s
    EXPECT_FLOAT_EQ(bar->value(), 1);
    player.StepFrames(2, kDt);
    EXPECT_LT(bar->value(), 1);
    player.StepFrames(20, kDt);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

// Once scrolled, the tile jumps to 1.5 and shrinks back over 0.55 s while its image goes from yellow to
// white.
TEST_F(ShortageScrollTest, TheTilePulsesAndItsTintFadesAfterTheScroll) {
    Start(false);
    player.StepFrames(19, kDt);
    ASSERT_NEAR(bar->value(), 0.5f, 1e-4f);
    // The pulse starts on the routine's step after the scroll's last one.
    for (int frame = 0; frame < 3 && tile->transform().localScale().x == 1.0f; ++frame) player.Step(kDt);
    EXPECT_NEAR(tile->transform().localScale().x, NotEnoughtCurrencyWindow::kHighlightScale, 1e-4f);
    EXPECT_EQ(image->color(), engine::Color::yellow);
    player.StepFrames(5, kDt);
    const float half = tile->transform().localScale().x;
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, NotEnoughtCurrencyWindow::kHighlightScale);
    EXPECT_LT(image->color().b, 1.0f);
    player.StepFrames(8, kDt);
    EXPECT_NEAR(tile->transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(image->color(), engine::Color::white);
}

// The shop may close while the routine waits: a tile gone by then is left alone, and so is the view.
TEST_F(ShortageScrollTest, ATileDestroyedDuringTheWaitEndsTheRoutineQuietly) {
    Start(true);
    engine::Destroy(&tile->gameObject());
    player.StepFrames(40, kDt);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

// Without a view to scroll the tile is still highlighted.
TEST_F(ShortageScrollTest, WithoutAScrollViewTheTileIsStillHighlighted) {
    window->scrollView = nullptr;
    Start(false);
    EXPECT_NEAR(tile->transform().localScale().x, NotEnoughtCurrencyWindow::kHighlightScale, 1e-4f);
    EXPECT_EQ(image->color(), engine::Color::yellow);
}

}  // namespace
}  // namespace Tovarin
