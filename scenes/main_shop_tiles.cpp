/*
 * Helpers that lay out the pieces of the shop's list. Headings and rows are new objects under a
 * given parent, both the width of one tile strip, while the other two helpers size or arrange
 * objects the caller has already made. A tile is sized for the row's layout group, which then
 * divides the row's width.
 */
#include "scenes/main_shop_tiles.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

using namespace ShopTiles;

// The size goes in twice: on the rect itself and as the preferred size a layout group reads. Each
// call adds another layout element, so call it once per object.
void RowSize(engine::GameObject& object, engine::Vector2 size) {
    engine::RectTransform::Ensure(object)->set_sizeDelta(size);
    auto* element = object.AddComponent<engine::LayoutElement>();
    element->preferredWidth = size.x;
    element->preferredHeight = size.y;
}

// The button needs its final height beforehand, since the icon is sized from it here: a height of
// 60 gives an icon of 44, and from 64 up it stays 48.
void PriceFace(engine::Button& buy, engine::Text& price, engine::Image& currency, int size) {
    const float face = buy.gameObject().GetComponent<engine::RectTransform>()->sizeDelta().y;
    const float icon = std::min(48.0f, face - 16);
    Pin(currency.gameObject(), engine::Vector2(0, 0.5f), engine::Vector2(8, 0), engine::Vector2(icon, icon));
    currency.raycastTarget = false;
    StyleText(price, size, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Stretch(price.gameObject(), 4);
    // The text starts 4 units past the icon, which itself begins at 8: a 48 icon puts the left
    // edge at 60.
    engine::RectTransform::Ensure(price.gameObject())->set_offsetMin(engine::Vector2(icon + 12, 4));
}

engine::GameObject* Title(const std::string& name, engine::GameObject* parent, const char* key) {
    engine::GameObject* title = UiObject(name, parent);
    engine::RectTransform::Ensure(*title)->set_sizeDelta(engine::Vector2(kTileWidth, 80));
    engine::Text* text = MakeText("Text", title, engine::Localization::Instance().GetText(key));
    StyleText(*text, 48, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Stretch(text->gameObject());
    return title;
}

engine::GameObject* Row(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* row = UiObject(name, parent);
    engine::RectTransform::Ensure(*row)->set_sizeDelta(engine::Vector2(kTileWidth, kTileHeight));
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = kListSpacing;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childControlWidth = true;
    // Spare width is shared out too, so two equal tiles get (1000 - 16) / 2 = 492 each.
    layout->childForceExpandWidth = true;
    return row;
}

}  // namespace Tovarin::Scenes
