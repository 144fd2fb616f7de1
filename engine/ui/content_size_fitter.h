#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Sizes its own rectangle to the minimum or preferred size of its content (the layout group on the
// same object, or a LayoutElement), keeping the anchors. Runs with the layout passes.
class ContentSizeFitter final : public Behaviour {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }

    static const std::vector<ContentSizeFitter*>& All();

  protected:
    void OnEnable() override;

  private:
    void Fit(int axis);
};

}  // namespace engine
