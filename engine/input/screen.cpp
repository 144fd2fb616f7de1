#include "engine/input/screen.h"

#include <algorithm>

#include "engine/time/player.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
int g_width = Screen::defaultWidth;
int g_height = Screen::defaultHeight;
float g_dpi = 0.0f;
Player* g_resetOn = nullptr;

// Settings made while a Player runs are undone when it shuts down, so one test cannot leak its
// screen into the next.
void ResetWithPlayer() {
    Player* p = Player::Current();
    if (!p || p == g_resetOn) return;
    g_resetOn = p;
    p->AddShutdownHook([] {
        g_resetOn = nullptr;
        g_width = Screen::defaultWidth;
        g_height = Screen::defaultHeight;
        g_dpi = 0.0f;
    });
}
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi > 0.0f ? g_dpi : fallbackDpi;
}

void Screen::SetResolution(int width, int height) {
    ResetWithPlayer();
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == g_width && height == g_height) return;
    g_width = width;
    g_height = height;
    Canvas::ForceUpdateCanvases();
}

void Screen::set_dpi(float dpi) {
    ResetWithPlayer();
    g_dpi = dpi > 0.0f ? dpi : 0.0f;
}

void Screen::Reset() {
    bool changed = g_width != defaultWidth || g_height != defaultHeight;
    g_width = defaultWidth;
    g_height = defaultHeight;
    g_dpi = 0.0f;
    if (changed) Canvas::ForceUpdateCanvases();
}

}  // namespace engine
