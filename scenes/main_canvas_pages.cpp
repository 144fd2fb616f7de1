/*
 * Maps page numbers to screen names; three pages share one result and other numbers give null.
 */
#include "scenes/main_canvas_pages.h"

namespace Tovarin::Scenes {

const char* MainCanvasPages::ScreenOf(int page) {
    switch (page) {
        case kLevelsPage:
        case kMissionsPage:
        case kArenaPage:
            return "HomePage";
        default:
            return nullptr;
    }
}

}  // namespace Tovarin::Scenes
