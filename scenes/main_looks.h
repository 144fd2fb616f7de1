#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Tovarin::Scenes {

struct MainScreens;

// The screens' colours and sizes, in canvas units, so a page reads the same at every window size.
namespace Looks {
inline const engine::Color kFace(0.18f, 0.4f, 0.75f, 1);       // an ordinary button
inline const engine::Color kGoFace(0.16f, 0.62f, 0.28f, 1);    // the way forward: play, fight, continue
inline const engine::Color kQuietFace(0.36f, 0.4f, 0.46f, 1);  // back, pause, the switches
inline const engine::Color kLabel(1, 1, 1, 1);                 // texts on faces and on dark plates
inline const engine::Color kPlate(0.08f, 0.1f, 0.14f, 0.72f);  // a dark strip behind texts on the field
inline const engine::Color kGold(1.0f, 0.84f, 0.3f, 1);        // coins
inline constexpr float kTopBarHeight = 64.0f;                  // the coin bar along the top edge
inline constexpr float kBottomBarHeight = 120.0f;              // the pages' buttons along the bottom edge
inline constexpr int kLabelSize = 40;
inline constexpr int kTextSize = 34;
inline constexpr int kTitleSize = 96;
}  // namespace Looks

// Sets a text's size, colour and alignment (bold or not).
void StyleText(engine::Text& text, int size, engine::Color color,
               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);

// Pins `object`'s rectangle to a point of its parent's rectangle (`anchor`: shares of its width and height,
// also the pivot), `offset` away from it, `size` large: it follows its parent as the window resizes.
void Pin(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);

// Stretches `object`'s rectangle over its parent's, `inset` in from every edge.
void Stretch(engine::GameObject& object, float inset = 0);

// Gives a button's face its colour.
void PaintButton(engine::Button& button, engine::Color face);

// Lays out what the pages show besides their buttons (the coin bar at the top, the counters, the titles,
// the result's rewards) and colours the pages' special buttons. Call once every page is built.
void BuildLooks(MainScreens& screens);

}  // namespace Tovarin::Scenes
