#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {

enum class TextureFormat { RGBA32, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };

// An image on the (headless) graphics device. Pixels are kept as float colours, as a shader would read
// them; nothing is drawn.
class Texture : public Object {
  public:
    static constexpr int kMaxSize = 16384;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode mode) { filterMode_ = mode; }

    // Coordinates are clamped to the image. Throws std::logic_error when there are no pixels (a render
    // texture not created).
    Color GetPixel(int x, int y) const;

  protected:
    // Throws std::invalid_argument unless both sizes are 1 .. kMaxSize.
    Texture(int width, int height);
    std::vector<Color> pixels_;  // row by row from the bottom, x fastest
    friend class Graphics;

  private:
    int width_;
    int height_;
    FilterMode filterMode_ = FilterMode::Bilinear;
};

// A texture filled from the CPU.
class Texture2D final : public Texture {
  public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              bool linear = false);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool linear() const { return linear_; }

    static int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGBAFloat ? 16 : 4; }

    // Fills the texture from raw pixels in its format: RGBAFloat is four little-endian 32-bit floats per
    // pixel, RGBA32 four bytes (0..255). The buffer must hold exactly width × height pixels; otherwise
    // std::invalid_argument is thrown and the texture is left as it was.
    void LoadRawTextureData(std::span<const std::uint8_t> data);
    // The pixels encoded as LoadRawTextureData reads them.
    std::vector<std::uint8_t> GetRawTextureData() const;

    void SetPixel(int x, int y, Color color);  // out-of-range coordinates are ignored
    std::vector<Color> GetPixels() const { return pixels_; }
    void SetPixels(std::span<const Color> colors);  // width × height colours, else std::invalid_argument
    // Uploads to the device; counted so callers can check that it happened.
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }

  private:
    TextureFormat format_;
    bool mipChain_;
    bool linear_;
    int applyCount_ = 0;
};

}  // namespace engine
