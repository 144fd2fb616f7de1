#pragma once

#include "engine/backend/sdl/world_painter.h"

namespace Tovarin {

// The ground's colour: the window's background under the battlefield, which fills the camera's view.
inline constexpr engine::Color kGroundColor{0.36f, 0.55f, 0.3f, 1};

// What the window draws of the battlefield this frame, read from the running game's objects: both armies'
// 7 x 7 fields with their cells, every character (coloured by its side, shaped by its troop
// type, heroes larger, posed by the animation its renderer shows, stun, sheep and colour effects), the
// projectiles in flight, the rally flag, dust and coins.
void CollectWorld(engine::sdl::WorldScene& out);

}  // namespace Tovarin
