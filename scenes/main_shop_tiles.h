#pragma once

#include <string>

#include "engine/math/vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Tovarin::Scenes {

// Sizes of the shop's list in canvas units: a tile is a strip as wide as a phone.
namespace ShopTiles {
inline constexpr float kTileWidth = 1000.0f;
inline constexpr float kTileHeight = 250.0f;
inline constexpr float kGap = 12.0f;
// Between the tiles and rows of the list.
inline constexpr float kListSpacing = 16.0f;
}  // namespace ShopTiles

// Gives a child of a row its size in the row.
void RowSize(engine::GameObject& object, engine::Vector2 size);

// A price on a buy button: the currency's picture on the left, the amount beside it.
void PriceFace(engine::Button& buy, engine::Text& price, engine::Image& currency, int size);

// A section's heading, in the player's language.
engine::GameObject* Title(const std::string& name, engine::GameObject* parent, const char* key);

// A row of tiles sharing its width.
engine::GameObject* Row(const std::string& name, engine::GameObject* parent);

}  // namespace Tovarin::Scenes
