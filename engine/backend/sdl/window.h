#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/painter.h"
#include "engine/backend/sdl/pointer_feed.h"
#include "engine/math/color.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Tovarin";
    int width = 1280;
    int height = 720;
    // The software renderer draws the same on every machine (screenshots, benchmarks).
    bool software = false;
    bool vsync = true;
};

// The game's desktop window: a resizable window with a renderer, whose size is the platform's Screen and
// whose mouse, touch and key events feed the running Player's input.
class Window {
  public:
    // True when a display answers (a video driver starts and is not the dummy one).
    static bool DisplayAvailable();

    // Throws std::runtime_error when the window, its renderer or its fonts cannot be had.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the waiting events: input to the running Player, the window's size to its Screen. False once
    // the window was closed.
    bool PumpEvents();
    // Back key presses since the last call.
    int TakeBackPresses() { return feed_.TakeBackPresses(); }

    // Starts a picture: the background colour, the Screen's size.
    void BeginFrame(Color background);
    // Shows the picture (waits for the display's refresh with vsync).
    void Present();
    // Writes the picture drawn since BeginFrame as a PNG (call before Present); false with the reason.
    bool SaveScreenshot(const std::string& path, std::string& error);

    Painter& painter() { return *painter_; }
    SDL_Window* handle() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

  private:
    void FollowSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    PointerFeed feed_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool closed_ = false;
};

}  // namespace engine::sdl
