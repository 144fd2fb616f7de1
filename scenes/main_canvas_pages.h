#pragma once

#include "engine/core/game_object.h"

namespace Tovarin::Scenes {

// The selected page of the main canvas, by the page numbers the modes use: 2 the campaign levels (on the
// home page), 3 the missions, 4 the arena. The missions and the arena have no page of their own yet, so
// they show on the home page as well.
class MainCanvasPages final : public engine::Behaviour {
  public:
    static constexpr int kLevelsPage = 2;
    static constexpr int kMissionsPage = 3;
    static constexpr int kArenaPage = 4;

    int selectedPage = kLevelsPage;

    void SelectPage(int page) { selectedPage = page; }
    // The screen that shows a page; null for a number that is no page.
    static const char* ScreenOf(int page);
};

}  // namespace Tovarin::Scenes
