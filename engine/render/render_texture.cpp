/*
 * Manages the pixel storage of render textures, remembers the running Player's render target and
 * copies pixels between textures on the CPU. Storage is allocated lazily, by Create or by the
 * first Blit into a texture, and an empty pixel vector is what marks a texture as not created.
 */
#include "engine/render/render_texture.h"

#include <stdexcept>

#include "engine/time/player_registry.h"

namespace engine {

namespace {
// The running Player's render target.
struct ActiveTarget {
    Ref<RenderTexture> texture;
};
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {
    if (depth < 0) throw std::invalid_argument("render texture depth must not be negative");
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    // Pixels that exist are kept, so calling Create again doesn't clear the image. The cast comes
    // before the multiplication so that large sizes don't overflow int.
    if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width()) * height(), Color(0, 0, 0, 0));
    return true;
}

void RenderTexture::Release() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Color>().swap(pixels_);
}

RenderTexture* RenderTexture::active() {
    Player* player = Player::Current();
    const ActiveTarget* target = player ? player->FindService<ActiveTarget>() : nullptr;
    return target ? target->texture.get() : nullptr;
}
void RenderTexture::set_active(RenderTexture* texture) {
    if (ActiveTarget* target = PerPlayer<ActiveTarget>()) target->texture = Ref<RenderTexture>(texture);
}

void Graphics::Blit(const Texture& source, RenderTexture& destination) {
    if (source.pixels_.empty())
        throw std::logic_error("Graphics.Blit: source " + source.name() + " holds no pixels");
    destination.Create();
    int dw = destination.width(), dh = destination.height();
    int sw = source.width(), sh = source.height();
    if (&source == &destination) return;
    for (int y = 0; y < dh; ++y) {
        // The division rounds down: shrinking 4 rows to 2 reads rows 0 and 2, and growing 2 rows
        // to 4 reads 0, 0, 1, 1. The index stays below sh because y is below dh.
        int sy = static_cast<int>(static_cast<long long>(y) * sh / dh);
        for (int x = 0; x < dw; ++x) {
            int sx = static_cast<int>(static_cast<long long>(x) * sw / dw);
            destination.pixels_[static_cast<size_t>(y) * dw + x] =
                source.pixels_[static_cast<size_t>(sy) * sw + sx];
        }
    }
}

}  // namespace engine
