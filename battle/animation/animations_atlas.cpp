/*
 * Decodes the packed animation image and hands it to each non-null material as "_PosTex", either
 * as a float texture or as a render-texture copy. Load takes the kind the device calls for,
 * SetUseRenderTexture the kind its caller forces, and both end in LoadWith once the game runs and
 * image bytes are set. LoadWith checks the sizes before it touches a texture. After a successful
 * load exactly one of atlas and renderTextureAtlas is held.
 */
#include "battle/animation/animations_atlas.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "engine/time/time.h"

namespace Tovarin {

namespace {

bool MentionsPowerVR(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 could become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("powervr") != std::string::npos;
}

}  // namespace

bool AnimationsAtlas::DeviceNeedsRenderTexture() {
    return MentionsPowerVR(engine::SystemInfo::graphicsDeviceName()) ||
           MentionsPowerVR(engine::SystemInfo::graphicsDeviceVendor());
}

void AnimationsAtlas::Load() {
    if (!engine::Application::isPlaying() || !atlasBin) return;
    LoadWith(DeviceNeedsRenderTexture());
}

void AnimationsAtlas::SetUseRenderTexture(bool value) {
    // Stored even when nothing can be loaded yet; a later successful Load replaces it with the
    // device's kind.
    useRenderTexture = value;
    if (!engine::Application::isPlaying() || !atlasBin) return;
    LoadWith(value);
}

void AnimationsAtlas::LoadWith(bool renderTexture) {
    // A mismatched image would show every soldier as garbage; the materials keep what they had.
    std::string fault;
    if (atlasSize < 1 || atlasSize > engine::Texture::kMaxSize) {
        fault = "atlasSize " + std::to_string(atlasSize) + " is not 1 to " +
                std::to_string(engine::Texture::kMaxSize);
    } else {
        // Widened before multiplying, since 16384 x 16384 x 16 bytes is 2^32 and overflows int. A
        // 2 x 2 atlas needs 2 * 2 * 16 = 64 bytes.
        std::size_t expected = static_cast<std::size_t>(atlasSize) * static_cast<std::size_t>(atlasSize) *
                               engine::Texture2D::BytesPerPixel(engine::TextureFormat::RGBAFloat);
        if (atlasBin->size() != expected)
            fault = "atlasBin holds " + std::to_string(atlasBin->size()) + " bytes, an atlas of " +
                    std::to_string(atlasSize) + " x " + std::to_string(atlasSize) + " needs " +
                    std::to_string(expected);
    }
    if (!fault.empty()) {
        engine::Log::Error("Animation atlas " + name() + " not loaded: " + fault);
        return;
    }
    // The pixels are animation data, not colours, so the texture has no mip chain and is linear.
    auto decoded = std::make_shared<engine::Texture2D>(atlasSize, atlasSize, engine::TextureFormat::RGBAFloat,
                                                       false, true);
    decoded->LoadRawTextureData(*atlasBin);
    decoded->Apply();
    useRenderTexture = renderTexture;
    int posTex = engine::Shader::PropertyToID("_PosTex");

    if (useRenderTexture) {
        // Released explicitly, because another holder of the shared pointer would otherwise keep
        // the old copy created.
        if (renderTextureAtlas) renderTextureAtlas->Release();
        renderTextureAtlas = std::make_shared<engine::RenderTexture>(atlasSize, atlasSize, 0,
                                                                     engine::RenderTextureFormat::ARGBFloat);
        renderTextureAtlas->set_filterMode(engine::FilterMode::Bilinear);
        renderTextureAtlas->Create();
        engine::RenderTexture::set_active(renderTextureAtlas.get());
        engine::Graphics::Blit(*decoded, *renderTextureAtlas);
        for (const auto& material : materials)
            if (material) material->SetTexture(posTex, renderTextureAtlas);
        atlas.reset();  // the copy replaces the float texture
        return;
    }

    atlas = std::move(decoded);
    for (const auto& material : materials)
        if (material) material->SetTexture(posTex, atlas);
    // Released only now, when the materials already sample the float texture, so none is left with
    // a released one.
    if (renderTextureAtlas) {
        renderTextureAtlas->Release();
        renderTextureAtlas.reset();
    }
}

}  // namespace Tovarin
