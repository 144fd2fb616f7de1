/*
 * Keeps an image as float colours and converts to and from raw bytes only when data is loaded or
 * read back. The base class checks the size and reads pixels, while Texture2D allocates them up
 * front and so always has some to read. Loads check the buffer size before writing, so a rejected
 * one changes nothing.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

const char* FormatName(TextureFormat format) {
    return format == TextureFormat::RGBAFloat ? "RGBAFloat" : "RGBA32";
}

// Builds the number from its bytes, lowest first, so the result does not depend on the machine's
// byte order. The bytes 00 00 80 3F give 0x3F800000, which is 1.0.
float ReadFloat(const std::uint8_t* p) {
    std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return std::bit_cast<float>(bits);
}

void WriteFloat(float value, std::uint8_t* p) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // The shift picks the bytes lowest first, mirroring ReadFloat.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint8_t ToByte(float channel) {
    // Clamping comes first because a value outside 0..255 would not fit the byte. Halves round up:
    // 0.5 becomes 127.5 and is stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(kMaxSize));
}

Color Texture::GetPixel(int x, int y) const {
    // Must come before the indexing, since clamped coordinates still point past the end of an
    // empty list.
    if (pixels_.empty()) throw std::logic_error("texture " + name() + " holds no pixels");
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows follow one another, so in an image 4 wide, pixel (3, 1) is at 1 * 4 + 3 = 7.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture(width, height), format_(format), mipChain_(mipChain), linear_(linear) {
    // Every pixel starts as transparent black. The base constructor has already rejected bad
    // sizes, so the product is positive here.
    pixels_.assign(static_cast<size_t>(width) * height, Color(0, 0, 0, 0));
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> data) {
    size_t pixels = static_cast<size_t>(width()) * height();
    size_t expected = pixels * BytesPerPixel(format_);
    // An exact match is required because the loop below reads a full pixel each time without
    // checking the end of the buffer.
    if (data.size() != expected)
        throw std::invalid_argument("Texture2D.LoadRawTextureData: " + std::to_string(width()) + "x" +
                                    std::to_string(height()) + " " + FormatName(format_) + " needs " +
                                    std::to_string(expected) + " bytes, got " + std::to_string(data.size()));
    const std::uint8_t* p = data.data();
    for (size_t i = 0; i < pixels; ++i) {
        Color& c = pixels_[i];
        if (format_ == TextureFormat::RGBAFloat) {
            c = Color(ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12));
            p += 16;
        } else {
            // Maps 0..255 onto 0..1; ToByte turns these values back into the same bytes.
            c = Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
            p += 4;
        }
    }
}

std::vector<std::uint8_t> Texture2D::GetRawTextureData() const {
    std::vector<std::uint8_t> out(pixels_.size() * BytesPerPixel(format_));
    std::uint8_t* p = out.data();
    for (const Color& c : pixels_) {
        if (format_ == TextureFormat::RGBAFloat) {
            // The channel order r, g, b, a must match the order in which LoadRawTextureData reads
            // them.
            for (float channel : {c.r, c.g, c.b, c.a}) {
                WriteFloat(channel, p);
                p += 4;
            }
        } else {
            for (float channel : {c.r, c.g, c.b, c.a}) *p++ = ToByte(channel);
        }
    }
    return out;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // Unlike GetPixel, which clamps, a write outside the image is dropped, so it cannot alter an
    // edge pixel.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    pixels_[static_cast<size_t>(y) * width() + x] = color;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != pixels_.size())
        throw std::invalid_argument("Texture2D.SetPixels: " + std::to_string(pixels_.size()) +
                                    " colours needed, got " + std::to_string(colors.size()));
    std::copy(colors.begin(), colors.end(), pixels_.begin());
}

}  // namespace engine
