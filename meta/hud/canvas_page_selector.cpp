/*
 * Builds a screen-graph behaviour from its JSON fields and, on state entry, hands the stored page
 * index to the canvas manager. Bad fields fail while the object is being built, so OnStateEnter
 * uses the index without checking it again.
 */
#include "meta/hud/canvas_page_selector.h"

#include <stdexcept>
#include <string>

#include "meta/hud/canvas_manager.h"
#include "shell/ui/null_reference_exception.h"

namespace Tovarin {

std::unique_ptr<CanvasPageSelector> CanvasPageSelector::FromFields(const nlohmann::json& fields) {
    auto behaviour = std::make_unique<CanvasPageSelector>();
    bool given = false;
    for (const auto& [key, value] : fields.items()) {
        if (key != "pageIndex") throw std::invalid_argument(key + ": unknown field of CanvasPageSelector");
        // The type test must come first, since get on a string would throw the JSON library's own
        // exception. Reading as long long makes 5000000000 fail the range test instead of being
        // narrowed to an int.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1000)
            throw std::invalid_argument("pageIndex: must be a whole number from 0 to 1000");
        behaviour->pageIndex = value.get<int>();
        given = true;
    }
    // 0 is both the default and a valid page, so the flag is what tells a missing index from a
    // given one.
    if (!given) throw std::invalid_argument("pageIndex: missing");
    return behaviour;
}

void CanvasPageSelector::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    CanvasManager* canvas = CanvasManager::Instance();
    if (!canvas) throw NullReferenceException("CanvasManager");
    canvas->SelectPage(pageIndex);
}

}  // namespace Tovarin
