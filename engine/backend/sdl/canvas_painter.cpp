/*
 * Paints the UI by walking the canvases' object trees and turning their graphics into rectangles,
 * rounded rectangles and texts on a Painter. DrawCanvases picks the canvases that sort on their
 * own, orders them and gives them to one CanvasDrawer. Its constructor first gathers the objects
 * that clip and the graphics that controls tint; Draw then recurses from a canvas through its
 * children, and each graphic gets its state colour and group alpha before it is painted. Clips are
 * pushed and popped around the subtree they apply to.
 */
#include "engine/backend/sdl/canvas_painter.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/painter.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/hierarchy_order.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::sdl {

namespace {

// A steady colour per sprite id, so that the same picture looks the same everywhere.
Color SpriteColor(const std::string& sprite) {
    // Three separate bytes of the hash give red, green and blue. A byte of 0 becomes 0.35 and 255
    // becomes 0.85, so no channel gets fully dark or fully bright.
    std::size_t hash = std::hash<std::string>{}(sprite);
    auto channel = [&](int shift) {
        return 0.35f + 0.5f * static_cast<float>((hash >> shift) & 0xFF) / 255.0f;
    };
    return Color(channel(0), channel(8), channel(16), 1.0f);
}

// The letter that stands for the picture: the first of its last word ("Icon_Coin" -> "C").
std::string IconLetter(const std::string& sprite) {
    size_t start = sprite.find_last_of("_/ ");
    start = start == std::string::npos ? 0 : start + 1;
    for (size_t i = start; i < sprite.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(sprite[i])))
            return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(sprite[i]))));
    // Reached when the last word has no ASCII letter or digit: "Icon_" starts its search at the
    // end of the string and falls back to "I".
    return sprite.empty() ? "" : sprite.substr(0, 1);
}

// Scales the brightness and leaves alpha as it is, so a pressed control gets darker but not more
// transparent.
Color Times(Color color, float factor) {
    return Color(color.r * factor, color.g * factor, color.b * factor, color.a);
}

// How a control shows its state on its target graphic.
Color StateTint(const Graphic& graphic, Color color) {
    // The control may sit on the graphic's own object or on one above it, so the search climbs to
    // the root. The nearest control that targets this graphic decides, and the climb ends there.
    for (GameObject* object = &graphic.gameObject(); object;) {
        for (Selectable* selectable : object->GetComponents<Selectable>()) {
            if (selectable->targetGraphic.get() != &graphic) continue;
            // Tested before the press, so a disabled control looks disabled even while held.
            // Colours are squeezed into 0.2 to 0.75: white turns to 0.75 grey and black to 0.2,
            // both at 0.6 of their alpha.
            if (!selectable->IsInteractable())
                return Color(color.r * 0.55f + 0.2f, color.g * 0.55f + 0.2f, color.b * 0.55f + 0.2f,
                             color.a * 0.6f);
            if (selectable->isPointerDown()) return Times(color, 0.75f);
            return color;
        }
        Transform* parent = object->transform().parent();
        object = parent ? &parent->gameObject() : nullptr;
    }
    return color;
}

// Draws canvases one after another with lookups gathered once. It holds plain pointers to objects
// and graphics, so it must not outlive a drawing pass in which the scene stays unchanged.
class CanvasDrawer {
  public:
    // Scroll views and controls are looked for around the canvases only, not through the whole world.
    CanvasDrawer(Painter& painter, const std::vector<Canvas*>& canvases) : painter(painter) {
        std::unordered_set<const GameObject*> seen;
        for (Canvas* canvas : canvases) {
            for (Transform* up = canvas->transform().parent(); up; up = up->parent()) {
                // An object seen before had its own ancestors visited too, so the climb can stop
                // here.
                if (!seen.insert(&up->gameObject()).second) break;
                Note(up->gameObject().GetComponents<ScrollRect>(),
                     up->gameObject().GetComponents<Selectable>());
            }
            if (!seen.insert(&canvas->gameObject()).second) continue;
            Note(canvas->gameObject().GetComponentsInChildren<ScrollRect>(),
                 canvas->gameObject().GetComponentsInChildren<Selectable>());
        }
    }

    void Draw(Canvas& canvas) {
        // Node compares nested canvases with `sorting`, and DrawGraphic sizes texts by `scale`, so
        // both must be set before the walk starts.
        sorting = &canvas;
        scale = canvas.scaleFactor();
        Node(canvas.gameObject());
    }

  private:
    void Note(const std::vector<ScrollRect*>& scrolls, const std::vector<Selectable*>& selectables) {
        for (ScrollRect* scroll : scrolls) {
            // A disabled scroll view does not clip its content.
            if (!scroll->isActiveAndEnabled()) continue;
            if (RectTransform* view = scroll->viewRect()) clipObjects.insert(&view->gameObject());
        }
        for (Selectable* selectable : selectables)
            if (Graphic* target = selectable->targetGraphic.get()) controlled.insert(target);
    }

    // Paints an object's own graphics first and its children after, in child order, so children
    // cover their parent and later siblings cover earlier ones. An inactive object hides its whole
    // subtree.
    void Node(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        // A nested canvas that sorts on its own is drawn in its own turn.
        if (Canvas* nested = object.GetComponent<Canvas>();
            nested && nested != sorting && nested->isActiveAndEnabled() && nested->sortingCanvas() == nested)
            return;
        bool clips = clipObjects.count(&object) > 0;
        RectTransform* rect = object.GetComponent<RectTransform>();
        // Pushed before the object's own graphics, so these are clipped as well. The pop below
        // must keep the same condition, or the clip would leak into the siblings drawn next.
        if (clips && rect) painter.PushClip(rect->worldRect());
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->IsDrawn()) DrawGraphic(*graphic);
        for (size_t i = 0; i < object.childCount(); ++i) Node(*object.GetChild(i));
        if (clips && rect) painter.PopClip();
    }

    void DrawGraphic(Graphic& graphic) {
        RectTransform* rectTransform = graphic.rectTransform();
        if (!rectTransform) return;
        Rect rect = rectTransform->worldRect();
        // Most graphics belong to no control; only those that do look for theirs.
        Color color = controlled.count(&graphic) ? StateTint(graphic, graphic.color()) : graphic.color();
        // The group alpha multiplies whatever alpha the state tint left, so a disabled control in
        // a half-faded group ends at 0.6 * 0.5 = 0.3 of its own.
        color.a *= CanvasGroup::EffectiveAlpha(graphic.gameObject());
        // 0.004 is about one step of an 8-bit channel (1/255), so nothing visible is lost.
        if (color.a <= 0.004f) return;
        if (auto* text = dynamic_cast<Text*>(&graphic)) {
            Painter::TextStyle style;
            // Rounds to the nearest pixel and keeps at least 1: size 15 at scale 1.5 is 22.5,
            // which becomes 23.
            style.pixelSize =
                std::max(1, static_cast<int>(static_cast<float>(text->fontSize) * scale + 0.5f));
            style.bold =
                text->fontStyle == Text::FontStyle::Bold || text->fontStyle == Text::FontStyle::BoldAndItalic;
            style.alignment = text->alignment;
            style.richText = text->supportRichText;
            painter.DrawText(text->text(), rect, style, color);
        } else if (auto* image = dynamic_cast<Image*>(&graphic)) {
            DrawImage(*image, rect, color);
        } else {
            // A graphic that is neither text nor image shows as a plain rectangle in its colour.
            painter.FillRect(rect, color);
        }
    }

    void DrawImage(const Image& image, Rect rect, Color color) {
        if (image.type == Image::Type::Filled) {
            // Radial fills are shown as a rising bar, enough to read a cooldown.
            float amount = image.fillAmount();
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                // Moving the left edge keeps the right one in place: width 100 at amount 0.3
                // starts 70 further right and is 30 wide.
                if (image.fillOrigin == 1) rect.x += rect.width * (1 - amount);
                rect.width *= amount;
            } else {
                // The rectangle's y is its bottom, so raising it by the unfilled part makes the
                // bar hang from the top. Other fills keep the bottom edge and grow upwards.
                if (image.fillMethod == Image::FillMethod::Vertical && image.fillOrigin == 1)
                    rect.y += rect.height * (1 - amount);
                rect.height *= amount;
            }
        }
        if (image.sprite.empty()) {
            painter.FillRect(rect, color);
            return;
        }
        Color tinted = SpriteColor(image.sprite);
        // The image's colour multiplies the sprite's, so state tints still show; alpha comes from
        // the image alone.
        tinted = Color(tinted.r * color.r, tinted.g * color.g, tinted.b * color.b, color.a);
        float smaller = std::min(rect.width, rect.height);
        painter.FillRoundedRect(rect, smaller * 0.2f, tinted);
        // A short side of 14 gives a letter of 8 pixels, and from 80 on the size stays at 48.
        // Filled images get no letter, since their rectangle changes with the amount.
        if (smaller >= 14 && image.type != Image::Type::Filled) {
            Painter::TextStyle style;
            style.pixelSize = static_cast<int>(std::min(smaller * 0.6f, 48.0f));
            style.bold = true;
            style.alignment = TextAnchor::MiddleCenter;
            style.richText = false;
            // Tied to the image's alpha, so the letter fades together with its picture.
            painter.DrawText(IconLetter(image.sprite), rect, style, Color(1, 1, 1, color.a * 0.7f));
        }
    }

    Painter& painter;
    std::unordered_set<const GameObject*> clipObjects;
    std::unordered_set<const Graphic*> controlled;
    Canvas* sorting = nullptr;
    float scale = 1;
};

}  // namespace

void DrawCanvases(Painter& painter) {
    // The key compares the sorting order first and the hierarchy key, element by element, only on
    // a tie.
    std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> order;
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->isActiveAndEnabled() || !canvas->gameObject().activeInHierarchy()) continue;
        // A canvas sorted by another one is painted inside that one's walk, so listing it here
        // would draw it twice.
        if (canvas->sortingCanvas() != canvas) continue;
        order.push_back({{canvas->sortingOrder(), HierarchyOrderKey(canvas->gameObject())}, canvas});
    }
    // Compares the keys alone, so pointer values never influence the order.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> canvases;
    for (auto& [key, canvas] : order) canvases.push_back(canvas);
    CanvasDrawer drawer(painter, canvases);
    for (auto& [key, canvas] : order) drawer.Draw(*canvas);
}

}  // namespace engine::sdl
