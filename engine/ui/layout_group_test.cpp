/*
 * Checks where row, column and grid groups place their children, and how a size fitter resizes its
 * own object, against positions worked out by hand. The fixture builds an 800 by 600 canvas
 * holding a 400 by 200 container; each test adds one group to that container, fills it with items
 * and compares their lower-left screen corners. Layout runs either through a forced rebuild or
 * through a player step, so corners and sizes are read only after one of the two. Screen y grows
 * upward, so items laid out from the top have falling y values.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

class LayoutGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(800, 600);
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        container = RectTransform::Ensure(*GameObject::Create("Container", canvasObject));
        container->set_sizeDelta({400, 200});  // spans (200, 200) to (600, 400) on the screen
    }
    RectTransform* Item(const char* name, Vector2 size) {
        // A new rectangle's anchors coincide, so the size delta set here is the plain size.
        // Creation order gives the sibling order the groups follow.
        auto* r = RectTransform::Ensure(*GameObject::Create(name, &container->gameObject()));
        r->set_sizeDelta(size);
        return r;
    }
    // Lower-left corner on the screen.
    static Vector2 Corner(RectTransform* r) { return r->worldRect().min(); }

    Player player;
    GameObject* canvasObject = nullptr;
    RectTransform* container = nullptr;
};

TEST_F(LayoutGroupTest, HorizontalRowFollowsSiblingOrderAndSkipsInactiveChildren) {
    auto* row = container->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: content starts 10 in from the left and 5 down from
    // the top.
    row->padding = RectOffset{10, 0, 5, 0};
    row->spacing = 4;
    RectTransform* a = Item("A", {50, 20});
    RectTransform* hidden = Item("Hidden", {70, 20});
    RectTransform* b = Item("B", {30, 40});
    RectTransform* ignored = Item("Ignored", {30, 40});
    // An ignored child is neither moved nor counted, so its own position of (1, 1) must survive
    // the rebuild.
    ignored->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    ignored->set_anchoredPosition({1, 1});
    hidden->gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);

    EXPECT_EQ(Corner(a), Vector2(210, 375));  // top edge 400 - padding 5 - height 20
    EXPECT_EQ(Corner(b), Vector2(264, 355));  // 210 + 50 + spacing 4
    EXPECT_EQ(ignored->anchoredPosition(), Vector2(1, 1));
    // Only A and B count, with a single gap between them: the hidden and the ignored child add
    // neither width nor spacing. The height is that of the tallest child, not a sum.
    EXPECT_EQ(row->preferredWidth(), 10 + 50 + 4 + 30);
    EXPECT_EQ(row->preferredHeight(), 5 + 40);

    // The order becomes B, A, Hidden, so the left edges are 210, then 210 + 30 + 4 = 244, then 244
    // + 50 + 4 = 298.
    b->transform().SetAsFirstSibling();
    hidden->gameObject().SetActive(true);
    player.Step(1.0f / 60);  // the end-of-frame pass lays out again
    EXPECT_EQ(Corner(b), Vector2(210, 355));
    EXPECT_EQ(Corner(a), Vector2(244, 375));
    EXPECT_EQ(Corner(hidden), Vector2(298, 375));
}

TEST_F(LayoutGroupTest, VerticalColumnAlignsAndShares) {
    auto* column = container->gameObject().AddComponent<VerticalLayoutGroup>();
    column->childAlignment = TextAnchor::LowerRight;
    column->spacing = 10;
    RectTransform* a = Item("A", {100, 50});
    RectTransform* b = Item("B", {60, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    // 90 of content at the bottom of 200, each child at the right.
    EXPECT_EQ(Corner(a), Vector2(500, 240));
    // B, the last child, sits on the bottom edge; A starts above it at 200 + 30 + 10 = 240. Right
    // alignment gives x = 600 - 100 and 600 - 60.
    EXPECT_EQ(Corner(b), Vector2(540, 200));

    column->childAlignment = TextAnchor::UpperLeft;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    // With height under the group's control the items' own 50 and 30 no longer count. A asks for
    // 40 and has no flexible share, so B takes 200 - 40 - 10 = 150.
    b->gameObject().AddComponent<LayoutElement>()->flexibleHeight = 1;
    a->gameObject().AddComponent<LayoutElement>()->preferredHeight = 40;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    EXPECT_EQ(a->rect().size(), Vector2(400, 40));
    EXPECT_EQ(b->rect().size(), Vector2(400, 150));  // the rest after spacing
    EXPECT_EQ(Corner(b), Vector2(200, 200));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    auto* grid = container->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding = RectOffset{5, 5, 5, 5};
    std::vector<RectTransform*> cells;
    // The 1 by 1 size is a throwaway: the grid overwrites it with the cell size.
    for (const char* n : {"0", "1", "2", "3", "4"}) cells.push_back(Item(n, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    // 400 wide: three columns of 100 with 10 between fit after padding.
    EXPECT_EQ(cells[0]->rect().size(), Vector2(100, 50));
    EXPECT_EQ(Corner(cells[0]), Vector2(205, 345));
    // Columns are 110 apart, so the third starts at 205 + 220. A fourth would need 430 of the 390
    // left inside the padding, so cell 3 wraps to the next row, 55 lower.
    EXPECT_EQ(Corner(cells[2]), Vector2(425, 345));
    EXPECT_EQ(Corner(cells[3]), Vector2(205, 290));
    EXPECT_EQ(grid->preferredHeight(), 5 + 5 + 50 + 5 + 50);

    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->set_constraintCount(2);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    // The start corner changes the filling order inside the block, not the block's place: two
    // columns still start at 205 and 315, but cell 0 now takes the right one. Cell 4 opens the
    // third row, at 345 - 2 * 55 = 235.
    EXPECT_EQ(Corner(cells[0]), Vector2(315, 345));
    EXPECT_EQ(Corner(cells[1]), Vector2(205, 345));
    EXPECT_EQ(Corner(cells[4]), Vector2(315, 235));
}

TEST_F(LayoutGroupTest, SizeFitterGrowsTheContainerToItsContent) {
    container->set_pivot({0.5f, 1});
    auto* column = container->gameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    auto* fitter = container->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const char* n : {"a", "b", "c"}) Item(n, {10, 100});
    player.Step(1.0f / 60);
    // Three items of 100 and two gaps of 5.
    EXPECT_EQ(container->rect().height, 310);
    EXPECT_EQ(container->rect().width, 400);  // unconstrained
}

}  // namespace
}  // namespace engine
