#pragma once

namespace Tovarin {

// The trophy road's model, its XP sources and its screens; also the types they rely on.
void RegisterMetaTrophyroadTypes();

}  // namespace Tovarin
