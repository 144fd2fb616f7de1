#pragma once

namespace Tovarin {

void RegisterMetaQuestsTypes();

}  // namespace Tovarin
