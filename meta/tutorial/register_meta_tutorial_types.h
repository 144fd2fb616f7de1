#pragma once

namespace Tovarin {

// The tutorial unit and its steps (and the types they build on).
void RegisterMetaTutorialTypes();

}  // namespace Tovarin
