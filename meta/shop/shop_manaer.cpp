/*
 * Requests one ad per enable, and nothing when no facade is set.
 */
#include "meta/shop/shop_manaer.h"

namespace Tovarin {

void shopManaer::OnEnable() {
    if (IAdsFacade* ads = adsFacade.get()) ads->ShowFullReward("");
}

}  // namespace Tovarin
