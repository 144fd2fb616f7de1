#pragma once

namespace Tovarin {

// The idle mine's manager and its miners, with the unit and movement types they stand on.
void RegisterMetaMineTypes();

}  // namespace Tovarin
