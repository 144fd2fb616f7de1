/*
 * Resizes an object's own rectangle to its content, one axis at a time. A fitter joins a shared
 * list when constructed and leaves it when destroyed; Fit reads the measured size for an axis and
 * writes it back to the rectangle.
 */
#include "engine/ui/content_size_fitter.h"

#include <algorithm>

#include "engine/time/player_registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() {
    if (std::vector<ContentSizeFitter*>* all = PlayerList<ContentSizeFitter>::Writable())
        all->push_back(this);
}
ContentSizeFitter::~ContentSizeFitter() {
    PlayerList<ContentSizeFitter>::Erase(this);
}
const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() {
    return PlayerList<ContentSizeFitter>::Items();
}

void ContentSizeFitter::OnEnable() {
    UIFrame::Install();
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Ensure(gameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    // The cast relies on RectTransform::Axis numbering width 0 and height 1, as Fit does.
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
