/*
 * Reports the outcome of a content load. Success only decides the log level and text;
 * onContentLoad is raised either way and carries no result.
 */
#include "shell/boot/content_loader.h"

#include "engine/core/log.h"

namespace Tovarin {

void ContentLoader::OnContetnLoaded(bool success) {
    if (success)
        engine::Log::Info("'" + contentName + "' Loaded successful");
    else
        engine::Log::Warning("'" + contentName + "' Not Loaded");
    onContentLoad.Invoke();
}

}  // namespace Tovarin
