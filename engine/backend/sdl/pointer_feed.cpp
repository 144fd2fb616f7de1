/*
 * Each window event passes through Handle, which works out a pointer number and a position in
 * bottom-left screen pixels and hands both to InputScript. Positions depend on the sizes from the
 * last SetSizes call, so that must follow each resize before further events are handled. Fingers
 * keep their number in a map from press to lift, while back key presses go to no script call and
 * are only counted until TakeBackPresses collects them.
 */
#include "engine/backend/sdl/pointer_feed.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine::sdl {

namespace {
// False leaves the pointer as it was, so the caller must drop the event, as with the side buttons.
bool MousePointer(Uint8 button, int& pointer) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            pointer = InputScript::leftMouse;
            return true;
        case SDL_BUTTON_RIGHT:
            pointer = InputScript::rightMouse;
            return true;
        case SDL_BUTTON_MIDDLE:
            pointer = InputScript::middleMouse;
            return true;
        default:
            return false;
    }
}
}  // namespace

// The floor of 1 keeps ToScreen from dividing by zero when a size is reported as 0.
void PointerFeed::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowWidth_ = static_cast<float>(std::max(windowWidth, 1));
    windowHeight_ = static_cast<float>(std::max(windowHeight, 1));
    pixelWidth_ = static_cast<float>(std::max(pixelWidth, 1));
    pixelHeight_ = static_cast<float>(std::max(pixelHeight, 1));
}

// Scales first, then flips y: with a 400 x 300 window on 800 x 600 pixels, (100, 50) becomes (200,
// 600 - 100) = (200, 500).
Vector2 PointerFeed::ToScreen(float windowX, float windowY) const {
    return Vector2(windowX * pixelWidth_ / windowWidth_,
                   pixelHeight_ - windowY * pixelHeight_ / windowHeight_);
}

int PointerFeed::FingerPointer(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) return found->second;
    // The lowest free number, as a phone numbers its fingers.
    int pointer = 0;
    // Tries 0, 1, 2 and so on against the numbers in use; the break comes before the increment.
    // With 0 and 2 held, the new finger gets 1.
    for (bool taken = true; taken; ++pointer) {
        taken = false;
        for (const auto& [id, used] : fingers_) taken = taken || used == pointer;
        if (!taken) break;
    }
    fingers_[finger] = pointer;
    return pointer;
}

bool PointerFeed::Handle(const SDL_Event& event) {
    int pointer = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || !MousePointer(event.button.button, pointer))
                return false;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                InputScript::PressPointer(pointer, ToScreen(static_cast<float>(event.button.x),
                                                            static_cast<float>(event.button.y)));
            } else {
                InputScript::ReleasePointer(pointer, ToScreen(static_cast<float>(event.button.x),
                                                              static_cast<float>(event.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION:
            // A hovering mouse is not a pointer (as on a phone); moves count while a button is held. The
            // buttons share one position.
            if (event.motion.which == SDL_TOUCH_MOUSEID || event.motion.state == 0) return false;
            InputScript::MovePointer(InputScript::leftMouse, ToScreen(static_cast<float>(event.motion.x),
                                                                      static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its amounts with the opposite sign, so both axes are turned
            // back.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputScript::Scroll(Vector2(flip * event.wheel.preciseX, flip * event.wheel.preciseY));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from its top left, so they are
            // scaled by the pixel size directly and not through ToScreen.
            Vector2 at(event.tfinger.x * pixelWidth_, pixelHeight_ - event.tfinger.y * pixelHeight_);
            pointer = FingerPointer(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                InputScript::PressPointer(pointer, at);
            } else if (event.type == SDL_FINGERMOTION) {
                InputScript::MovePointer(pointer, at);
            } else {
                // The number is freed only after the release has been sent under it; left in the
                // map, it would stay taken for later fingers.
                InputScript::ReleasePointer(pointer, at);
                fingers_.erase(event.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats, which would otherwise count one press many times.
            if (event.key.repeat) return false;
            if (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK) return false;
            ++backPresses_;
            return true;
        default:
            return false;
    }
}

int PointerFeed::TakeBackPresses() {
    int presses = backPresses_;
    backPresses_ = 0;
    return presses;
}

}  // namespace engine::sdl
