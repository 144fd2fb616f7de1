/*
 * Registers what the shop page needs on top of the shop itself. RegisterShopPageTypes runs the
 * shop registration, adds the page's types with the interfaces they are listed under, and ends by
 * passing the global state behaviour registry to RegisterShopScreenGraphBehaviours.
 */
#include "meta/shop/register_shop_page_types.h"

#include "engine/anim/state_behaviour_registry.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/shop/can_transition_to_shop_state_behaviour.h"
#include "meta/shop/go_to_shop_controller.h"
#include "meta/shop/i_no_ads_offer.h"
#include "meta/shop/no_ads_shop_panel.h"
#include "meta/shop/register_meta_shop_types.h"

namespace Tovarin {

void RegisterShopPageTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    RegisterMetaShopTypes();
    Lifetime::RegisterType<CanTransitionToShopStateBehaviour, engine::StateMachineBehaviour,
                           LifetimeManagement::ILifetime>();
    // A perceiver is listed after the type it perceives, here and for the no-ads panel below.
    Lifetime::RegisterType<GoToShopController, LifetimeManagement::LifetimeBehaviour,
                           ILifetimePerceiver<CanTransitionToShopStateBehaviour>>();
    Lifetime::RegisterInterface<INoAdsOffer, LifetimeManagement::ILifetime>();
    Lifetime::RegisterType<UI::NoAdsShopPanel, LifetimeManagement::LifetimeBehaviour,
                           ILifetimePerceiver<INoAdsOffer>>();
    RegisterShopScreenGraphBehaviours(engine::StateBehaviourRegistry::Instance());
}

void RegisterShopScreenGraphBehaviours(engine::StateBehaviourRegistry& registry) {
    // The key is plain text, so renaming the class does not change it. The factory builds the
    // behaviour from its JSON fields.
    registry.Register("CanTransitionToShopStateBehaviour", [](const nlohmann::json& fields) {
        return CanTransitionToShopStateBehaviour::FromFields(fields);
    });
}

}  // namespace Tovarin
