#pragma once

namespace Tovarin {

// The rate-us prompt and its menu button; also the types they rely on.
void RegisterMetaRateUsTypes();

}  // namespace Tovarin
