#pragma once

namespace engine::sdl {

class Painter;

// Draws every canvas of the running game over the world, lowest sorting order first (ties in hierarchy
// order), each in hierarchy order: images as rounded rectangles tinted by their sprite with the sprite's
// icon letter (until there is art), texts with their alignment and colour at the canvas' scale, buttons
// and other controls dimmed while not interactable and darker while pressed, toggles' marks only when on,
// scroll views clipped to their viewport, and everything faded by its canvas groups.
void DrawCanvases(Painter& painter);

}  // namespace engine::sdl
