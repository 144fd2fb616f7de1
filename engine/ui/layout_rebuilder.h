#pragma once

namespace engine {

class RectTransform;

// Runs the layout passes: for each axis, horizontal first, the inputs of the enabled layout groups are
// calculated from the deepest up, then fitters and groups set sizes and positions from the top down.
class LayoutRebuilder {
  public:
    // Lays out the rectangle and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Asks for the layout to be rebuilt at the end of the frame (every enabled layout is then).
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Every enabled layout group and size fitter, as the end-of-frame pass does.
    static void RebuildAll();
};

// Sizes an object offers to its parent's layout: a LayoutElement's set values win, else the object's
// own layout group's totals, else 0. Preferred is never below minimum; flexible is never negative.
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace engine
