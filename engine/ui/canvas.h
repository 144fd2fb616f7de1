#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class RectTransform;

// A surface screen elements are drawn on. Canvases here are screen-space overlays: a root canvas
// covers the screen (its rectangle is the screen size divided by scaleFactor) and world space below it
// is screen pixels. A canvas under another canvas is nested: it shares the root's scale and, unless it
// overrides sorting, draws in hierarchy order within its parent.
class Canvas final : public Behaviour {
  public:
    Canvas();
    ~Canvas() override;

    RectTransform* rectTransform();

    // Nested canvases report their root's factor. Values at or below 0 are refused (kept at the last one).
    float scaleFactor() const;
    void set_scaleFactor(float value);

    // Order among canvases that sort on their own (root canvases, nested ones with overrideSorting);
    // higher draws on top.
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int value) { sortingOrder_ = value; }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool value) { overrideSorting_ = value; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose sorting order applies to this one's elements.
    Canvas* sortingCanvas();

    // Brings every canvas up to date: scalers recompute their factors, rectangles follow the screen,
    // layouts are rebuilt. Runs at the end of every frame and whenever the screen changes.
    static void ForceUpdateCanvases();
    static const std::vector<Canvas*>& All();

  protected:
    void OnEnable() override;

  private:
    float scaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine
