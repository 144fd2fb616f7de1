#pragma once

namespace engine {

// The display the game draws on, in pixels. Headless runs use a fixed landscape phone screen until a
// window backend (or a test) sets another one for the running Player; each Player starts with the
// defaults, and without a Player nothing is kept.
class Screen {
  public:
    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;
    // Reported when the display gives no density: code dividing by dpi must never see 0.
    static constexpr float fallbackDpi = 160.0f;

    static int width();
    static int height();
    // Dots per inch; never 0 or negative (the fallback stands in).
    static float dpi();
    // What the display itself reports: 0 when it gives no density.
    static float reportedDpi();

    // Sizes below 1 are raised to 1. Canvases and scalers follow at once.
    static void SetResolution(int width, int height);
    // 0 or less means "unknown" and reads back as the fallback.
    static void set_dpi(float dpi);
};

}  // namespace engine
