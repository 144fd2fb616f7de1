#pragma once

namespace Tovarin {

// Registers the collection screen's lifecycle types (TroopsPage, TroopCard, TroopViewPanel). Call before
// the registry is first used; repeating it is harmless.
void RegisterMetaCollectionTypes();

}  // namespace Tovarin
