/*
 * Measures and places the children of rows, columns and grids. For each axis, a calculate pass
 * stores minimum, preferred and flexible totals in the group, and a set pass writes the children's
 * anchors, sizes and positions from the group's current rectangle. Rows and columns share one
 * implementation whose set pass reads those totals back, so an axis must be calculated before it
 * is set. The grid works out its cell counts again when placing, and does all its positioning in
 * the vertical pass.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time/player_registry.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"

namespace engine {

// ---- LayoutGroup ----

LayoutGroup::LayoutGroup() {
    if (std::vector<LayoutGroup*>* all = PlayerList<LayoutGroup>::Writable()) all->push_back(this);
}
LayoutGroup::~LayoutGroup() {
    PlayerList<LayoutGroup>::Erase(this);
}
const std::vector<LayoutGroup*>& LayoutGroup::All() {
    return PlayerList<LayoutGroup>::Items();
}

void LayoutGroup::OnEnable() {
    UIFrame::Install();
}

void LayoutGroup::SetLayoutDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(*rectTransform());
}

RectTransform* LayoutGroup::rectTransform() {
    return RectTransform::Ensure(gameObject());
}

// The calculate and set passes both take their children from here, so they agree on which ones
// count. The list is built anew on each call and follows sibling order.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* child = g.GetChild(i);
        if (!child->activeSelf() || child->destroyRequested()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignored = false;
        // One enabled element with the flag is enough to leave the child out, whatever its other
        // elements say.
        for (LayoutElement* e : child->GetComponents<LayoutElement>())
            if (e->enabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives 5 % 3 = 2, so
    // 1.0 across, and 5 / 3 = 1, so 0.5 down. The integer division is intended.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
    float padded = requiredSpaceWithoutPadding +
                   static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    // Negative when the content is too large, which moves a centred or end-aligned start back past
    // the padding. With room 100, padding 10 on both sides and content 60, the surplus is 20 and
    // centred content starts at 10 + 10 = 20.
    float surplus = available - padded;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Once the overload has joined the anchors on this axis, sizeDelta is the child's full size,
    // so passing it on keeps that value.
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;  // the group's top-left corner
    child->set_anchorMin(aMin);
    child->set_anchorMax(aMax);
    Vector2 size2 = child->sizeDelta();
    size2[axis] = size;
    child->set_sizeDelta(size2);
    Vector2 pivot = child->pivot();
    Vector2 p = child->anchoredPosition();
    // Positions count down from the top while y grows upwards, hence the minus signs. With pos 10,
    // size 40 and a pivot of 0.5, x becomes 30 and y becomes -30.
    p[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child->set_anchoredPosition(p);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(*child, axis);
        preferred = LayoutUtility::GetPreferredSize(*child, axis);
        flexible = LayoutUtility::GetFlexibleSize(*child, axis);
    }
    // Applies to uncontrolled children as well: they get a larger cell but keep their own size
    // inside it.
    if (childForceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis runs across the line of children: the height of a row or the width of a
    // column. Sizes then combine by maximum instead of by sum.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after the last child too. Children of 40 and 60 with spacing 10 sum to
    // 120, and the real length is 110.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, so the range that SetChildrenAlongAxis
    // interpolates over is never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at their preferred size. With
            // size 100, padding 10 on both sides, minimum 20 and preferred 50, the result is 80 or
            // 50.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float startOffset = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, required);
            } else {
                // The child keeps its size and is aligned inside its cell: a child of 50 in a cell
                // of 80, centred, moves by 15.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0.0f;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            float padded = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
            // With nothing to stretch, the whole block moves by the alignment. The stored total
            // includes padding, which GetStartOffset adds again, so it is taken off first.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padded);
        } else {
            // Room per unit of flexible size: a surplus of 60 over flexible sizes 1 and 2 gives 20
            // a unit, so 20 and 40.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise this is how far the group has grown from
    // minimum to preferred: with totals 100 and 200, a size of 150 gives 0.5 and puts each child
    // halfway between its own two sizes.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children do not shift
        // those after them.
        pos += childSize + spacing;
    }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. The setter keeps
        // constraintCount_ at 1 or more, so the divisor is never zero.
        minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 7 children give a root of about 2.65, so 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = (n + constraintCount_ - 1) / constraintCount_;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        // The row count depends on the width, so the horizontal set pass must have run before this
        // one for the height to be right.
        float width = rectTransform()->rect().width;
        // N cells have N - 1 gaps, so one gap is added to the room before dividing. Width 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3; the small extra keeps rounding error
        // from turning that into 2.
        int cellCountX = std::max(
            1, static_cast<int>(
                   std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                              (cellSize.x + spacing.x))));
        rows = (n + cellCountX - 1) / cellCountX;
    }
    float height = static_cast<float>(padding.vertical()) +
                   (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = rectChildren();
    int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Widths first; positions need both axes and are set in the vertical pass.
        for (RectTransform* child : children) {
            Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
            // With both anchors at one point, sizeDelta is the full size, so cellSize sets width
            // and height directly.
            aMin = aMax = Vector2(0.0f, 1.0f);
            child->set_anchorMin(aMin);
            child->set_anchorMax(aMax);
            child->set_sizeDelta(cellSize);
        }
        return;
    }
    // The clamps below need an upper bound of at least 1, which n provides only when there are
    // children.
    if (n == 0) return;
    Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        cellCountY = (n + cellCountX - 1) / cellCountX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        cellCountX = (n + cellCountY - 1) / cellCountY;
    } else {
        auto fit = [](float room, float cell, float space) {
            if (cell + space <= 0.0f) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((room + space + 0.001f) / (cell + space))));
        };
        cellCountX = fit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellCountY = fit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // Splits the corner into a right flag and a bottom flag: LowerLeft is 2, giving 0 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the columns and rows really used, so that alignment ignores empty ones. Six
        // children in a 4 by 3 grid filled by rows use 4 columns and min(3, 2) = 2 rows.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    }
    Vector2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used cells, not the whole capacity: with 4 used columns, column 1
        // becomes 4 - 1 - 1 = 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
    }
}

}  // namespace engine
