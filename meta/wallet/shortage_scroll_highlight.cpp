#include <algorithm>

#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/canvas/canvas_extensions.h"

namespace Tovarin {

namespace {

// The bar when the view has one; else the view's own vertical position, which the bar would mirror.
float ScrollValue(engine::ScrollRect& view) {
    if (engine::Scrollbar* bar = view.verticalScrollbar()) return bar->value();
    return view.verticalNormalizedPosition();
}

void SetScrollValue(engine::ScrollRect& view, float value) {
    if (engine::Scrollbar* bar = view.verticalScrollbar())
        bar->set_value(value);
    else
        view.set_verticalNormalizedPosition(value);
}

}  // namespace

engine::Routine NotEnoughtCurrencyWindow::WainForOpen(engine::Ref<engine::RectTransform> target,
                                                      engine::Ref<engine::Image> targetImage) {
    if (delay) co_await engine::WaitForSeconds{kScrollDelay};
    // Either may be gone by now (the shop closed while waiting).
    if (!target) co_return;
    if (engine::ScrollRect* view = scrollView.get()) {
        const float goal = CanvasExtensions::SnapTo(*view, *target);
        float elapsed = 0;
        while (elapsed < kScrollSeconds) {
            elapsed += engine::Time::unscaledDeltaTime();
            engine::ScrollRect* live = scrollView.get();
            if (!live || !target) co_return;
            const float from = ScrollValue(*live);
            SetScrollValue(*live, from + (goal - from) * std::clamp(elapsed, 0.0f, 1.0f));
            co_await engine::NextFrame{};
        }
    }
    engine::RectTransform* rect = target.get();
    if (!rect) co_return;
    engine::Transform& transform = rect->transform();
    // A highlight still running from an earlier tap would pull the scale against this one.
    engine::Tweens::KillAll(&transform);
    transform.set_localScale(engine::Vector3(kHighlightScale, kHighlightScale, kHighlightScale));
    engine::TweenScale(transform, 1.0f, kHighlightSeconds);
    if (engine::Image* image = targetImage.get()) {
        image->set_color(engine::Color::yellow);
        engine::Tweens::To<engine::Color>(
            image, [image] { return image->color(); }, [image](engine::Color c) { image->set_color(c); },
            engine::Color::white, kHighlightSeconds);
    }
}

}  // namespace Tovarin
