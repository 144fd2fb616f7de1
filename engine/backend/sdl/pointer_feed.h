#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/math/vector2.h"

namespace engine::sdl {

// Turns the window's mouse, touch and key events into the platform's input, through the same InputScript
// calls the tests make: mouse buttons are the script's mouse pointers, fingers are pointers 0 and up (so
// two fingers pinch), the wheel scrolls in notches, Escape (or a phone's back key) counts as the back key.
class PointerFeed {
  public:
    // The window's size in events' units and the drawing size in screen pixels (they differ on
    // high-density displays).
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // True when the event was input and went to the script.
    bool Handle(const SDL_Event& event);

    // Back key presses since the last call.
    int TakeBackPresses();

    // Screen pixels (origin bottom left) of a point in window units (origin top left).
    Vector2 ToScreen(float windowX, float windowY) const;

  private:
    int FingerPointer(SDL_FingerID finger);

    float windowWidth_ = 1;
    float windowHeight_ = 1;
    float pixelWidth_ = 1;
    float pixelHeight_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    int backPresses_ = 0;
};

}  // namespace engine::sdl
