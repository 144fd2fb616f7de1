/*
 * Implements screen helpers that work from engine callbacks: Awake builds glyph texts and switches
 * shadow objects on, Start creates the shadow texture, drag events toggle the advert strip, and
 * frame updates publish the shader time. The components share no state with each other; they reach
 * the rest of the screen through their references, the settings store and a global shader value.
 */
#include "shell/canvas/screen_widgets.h"

#include <string>

#include "engine/input/screen.h"
#include "engine/render/shader.h"
#include "engine/storage/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void FontsPreCacheManager::Awake() {
    for (const std::string& font : fonts) {
        // Both ends are included: 82 sizes in two styles make 164 child objects per font.
        for (int size = kFirstSize; size <= kLastSize; ++size) {
            for (engine::Text::FontStyle style :
                 {engine::Text::FontStyle::Normal, engine::Text::FontStyle::Bold}) {
                engine::GameObject* object = engine::GameObject::Create(font, &gameObject());
                engine::RectTransform::Ensure(*object);
                auto* text = object->AddComponent<engine::Text>();
                text->font = font;
                text->fontSize = size;
                text->fontStyle = style;
                text->set_text(kSampleText);
            }
        }
    }
}

bool ScrollViewRoll::ShowsAds() {
    // A player without a stored tier counts as 0 and so sees adverts. The store is read on each
    // call, so a changed tier counts from the next drag event.
    return engine::SettingsStore::Current().GetInt(kVipKey, 0) <= kHighestTierWithAds;
}

void ScrollViewRoll::OnBeginDrag(engine::PointerEventData& eventData) {
    (void)eventData;
    if (!ShowsAds()) return;
    // The strip is optional; an empty reference leaves the drag without effect.
    if (engine::GameObject* strip = AdTransform.get()) strip->SetActive(false);
}

void ScrollViewRoll::OnEndDrag(engine::PointerEventData& eventData) {
    (void)eventData;
    if (!ShowsAds()) return;
    if (engine::GameObject* strip = AdTransform.get()) strip->SetActive(true);
}

void ShadersManager::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void ShadersManager::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void ShadersManager::OnUpdate() {
    engine::Shader::SetGlobalFloat(kTimeName, static_cast<float>(engine::Time::time()));
}

// Comes before Start, so the camera's object is already active when its aspect is read.
void ShadowManager::Awake() {
    if (engine::Camera* shadowCamera = camera.get()) shadowCamera->gameObject().SetActive(true);
    if (engine::GameObject* projectorObject = projector.get()) projectorObject->SetActive(true);
}

void ShadowManager::Start() {
    engine::Camera* shadowCamera = camera.get();
    // Without a camera the aspect stays 1, no texture is made and the material is left alone.
    if (!shadowCamera) return;
    projectorAspectRatio = shadowCamera->aspect();
    // The size is taken once here; a later change of the screen does not resize the texture.
    renderTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(),
                                                            kDepthBits);
    renderTextureAntiAliasing = kAntiAliasing;
    // The material and this component share ownership of the texture.
    if (projectorMaterial) projectorMaterial->SetTexture(kShadowTextureName, renderTexture);
}

}  // namespace Tovarin
