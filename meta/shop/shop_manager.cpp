#include "meta/shop/shop_manager.h"

namespace Tovarin {}  // namespace Tovarin
