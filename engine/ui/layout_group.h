#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Places the active children of its object (in sibling order; inactive ones and those whose
// LayoutElement ignores layout are skipped). Children laid out are anchored to the group's top-left
// corner. Layouts are rebuilt at the end of every frame (UIFrame) and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// Each group also reports sizes for its own parent's layout: minimum, preferred and flexible.
class LayoutGroup : public Behaviour {
  public:
    LayoutGroup();
    ~LayoutGroup() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Asks for a rebuild at the end of the frame.
    void SetLayoutDirty();

    float minWidth() const { return totalMin_[0]; }
    float preferredWidth() const { return totalPreferred_[0]; }
    float flexibleWidth() const { return totalFlexible_[0]; }
    float minHeight() const { return totalMin_[1]; }
    float preferredHeight() const { return totalPreferred_[1]; }
    float flexibleHeight() const { return totalFlexible_[1]; }
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

    std::vector<RectTransform*> rectChildren() const;
    RectTransform* rectTransform();

    // The layout passes, horizontal before vertical; children's inputs are calculated before their
    // parent's, parents are set before their children.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    static const std::vector<LayoutGroup*>& All();

  protected:
    void OnEnable() override;

    // 0, 0.5 or 1 along the axis from childAlignment (vertical counts from the top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of the given size (padding excluded) starts along the axis, from the top-left.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Puts the child at `pos` from the group's left (axis 0) or top (axis 1) edge, with its current
    // size, or with `size` along that axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

  private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// A row or a column. Children keep their own sizes unless the group controls them (then they get their
// minimum/preferred sizes and a share of the spare room by flexible size); force-expand gives every
// child at least a flexible share of 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childControlWidth = false;
    bool childControlHeight = false;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Cells of one size in rows or columns. Children are sized to cellSize.
class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int v) { constraintCount_ = v < 1 ? 1 : v; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  private:
    void SetCellsAlongAxis(int axis);
    int constraintCount_ = 2;
};

}  // namespace engine
