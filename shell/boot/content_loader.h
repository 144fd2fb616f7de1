#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Tovarin {

// Base of the boot scene's content units. The loading scene starts each with LoadContent and moves on
// when it reports; a loader may report more than once (later reports only log).
class ContentLoader : public engine::Behaviour {
  public:
    std::string contentName;
    engine::Event<> onContentLoad;

    virtual void LoadContent() {}
    // Logs "'<contentName>' Loaded successful" or "'<contentName>' Not Loaded", then raises onContentLoad.
    virtual void OnContetnLoaded(bool success);
};

}  // namespace Tovarin
