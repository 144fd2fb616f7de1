/*
 * Keeps the size and density of the display per running Player: reads fall back to shared
 * defaults, while writes go to the Player's own record and are dropped when there is none.
 */
#include "engine/input/screen.h"

#include <algorithm>

#include "engine/time/player_registry.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// The running Player's display.
struct Display {
    int width = Screen::defaultWidth;
    int height = Screen::defaultHeight;
    float dpi = 0.0f;
};

const Display& Read() {
    static const Display defaults;
    Player* p = Player::Current();
    const Display* d = p ? p->FindService<Display>() : nullptr;
    return d ? *d : defaults;
}
}  // namespace

int Screen::width() {
    return Read().width;
}
int Screen::height() {
    return Read().height;
}
float Screen::dpi() {
    float dpi = Read().dpi;
    return dpi > 0.0f ? dpi : fallbackDpi;
}

float Screen::reportedDpi() {
    return Read().dpi;
}

void Screen::SetResolution(int width, int height) {
    Display* d = PerPlayer<Display>();
    if (!d) return;
    // Clamping comes before the comparison: asking for 0 by -5 when the size is already 1 by 1
    // changes nothing and spares the canvas update.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == d->width && height == d->height) return;
    d->width = width;
    d->height = height;
    Canvas::ForceUpdateCanvases();
}

void Screen::set_dpi(float dpi) {
    if (Display* d = PerPlayer<Display>()) d->dpi = dpi > 0.0f ? dpi : 0.0f;
}

}  // namespace engine
