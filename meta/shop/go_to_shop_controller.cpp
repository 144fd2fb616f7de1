/*
 * Keeps two parallel lists, the announced state behaviours and their serials, and switches the
 * entry points when the lists gain their first entry or lose their last. Every removal goes
 * through Remove, so an index found in one list is valid in the other.
 */
#include "meta/shop/go_to_shop_controller.h"

#include <algorithm>

namespace Tovarin {

void GoToShopController::Show(bool shown) {
    for (const engine::Ref<engine::GameObject>& object : enableObjects)
        if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

void GoToShopController::OnInitialized(CanTransitionToShopStateBehaviour* initialized) {
    // A second entry for the same object would outlive its single removal and keep the entry
    // points shown.
    if (std::find(behaviours.begin(), behaviours.end(), initialized) != behaviours.end()) return;
    behaviours.push_back(initialized);
    serials.push_back(static_cast<LifetimeManagement::ILifetime*>(initialized)->LifetimeSerial());
    if (behaviours.size() == 1) Show(true);
}

// `at` must index an existing entry. Removing 0 from {A, B, C} leaves {C, B}, and the serials get
// the same move to stay aligned.
void GoToShopController::Remove(size_t at) {
    // Swap-back removal: the order of the announced states does not matter.
    behaviours[at] = behaviours.back();
    behaviours.pop_back();
    serials[at] = serials.back();
    serials.pop_back();
    if (behaviours.empty()) Show(false);
}

void GoToShopController::OnDisposed(CanTransitionToShopStateBehaviour* disposed) {
    auto found = std::find(behaviours.begin(), behaviours.end(), disposed);
    if (found != behaviours.end()) Remove(static_cast<size_t>(found - behaviours.begin()));
}

// A serial that is not listed changes nothing.
void GoToShopController::OnFreed(std::uint64_t lifetimeSerial) {
    // The object is half gone: it is known by its serial only.
    auto found = std::find(serials.begin(), serials.end(), lifetimeSerial);
    if (found != serials.end()) Remove(static_cast<size_t>(found - serials.begin()));
}

}  // namespace Tovarin
