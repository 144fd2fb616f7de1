/*
 * The window owns the SDL window, its renderer and the Painter, and builds them in that order
 * because each needs the one before. A frame runs from PumpEvents through BeginFrame and the
 * caller's drawing to Present, with SaveScreenshot just before Present if wanted. FollowSize keeps
 * the pointer feed, the painter and the Screen on the same pixel size.
 */
#include "engine/backend/sdl/window.h"

#include <SDL_image.h>

#include <stdexcept>

#include "engine/input/screen.h"

namespace engine::sdl {

namespace {
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}
}  // namespace

// A video system that is already running is accepted without a look at its driver. Otherwise it is
// started just for the question and stopped again.
bool Window::DisplayAvailable() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Drivers without a desktop (a console's display, or none) do not count.
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no driver name the answer is already false, and the && below then keeps the null
    // pointer out of the comparison.
    bool desktop = driver != nullptr;
    for (const char* other : {"dummy", "offscreen", "KMSDRM", "evdev"})
        desktop = desktop && SDL_strcasecmp(driver, other) != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return desktop;
}

// A constructor that throws gets no destructor call, so each failure below undoes by hand what was
// opened before it.
Window::Window(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("Cannot open the display"));
    // Mouse presses that focus the window count as presses, as a touch would.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Must be set before the renderer is made; it also carries the choice to the second attempt
    // below, whose flags leave vsync out.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, options.vsync ? "1" : "0");
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(SdlError("Cannot open the window"));
    }
    // The software renderer's picture goes straight to the display server: through a graphics driver's
    // texture it costs several times as much to show (an emulated one under a virtual display).
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // Without a graphics driver the software renderer still draws.
    if (!renderer_ && !options.software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The message is read before the cleanup, whose SDL calls could replace it.
        std::string error = SdlError("Cannot draw in the window");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(error);
    }
    try {
        painter_ = std::make_unique<Painter>(renderer_, FindFontFiles(DefaultFontFolders()));
    } catch (...) {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    // Comes last because it uses the painter.
    FollowSize();
}

Window::~Window() {
    // The painter's textures belong to the renderer, so it has to go first.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::FollowSize() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_);
    SDL_GetWindowSize(window_, &width, &height);
    feed_.SetSizes(width, height, pixelWidth_, pixelHeight_);
    painter_->SetScreenHeight(pixelHeight_);
    // Compares with the Screen itself, not with the last known size, so a Screen that was changed
    // elsewhere is brought back too.
    if (Screen::width() != pixelWidth_ || Screen::height() != pixelHeight_)
        Screen::SetResolution(pixelWidth_, pixelHeight_);
}

// Empties the whole queue even after a quit event. A resize is applied at once, so mouse events
// queued behind it are already converted with the new size.
bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closed_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowSize();
        feed_.Handle(event);
    }
    return !closed_;
}

void Window::BeginFrame(Color background) {
    // Shapes still gathered from before are drawn now, so the clear below wipes them instead of
    // letting them appear in the new picture.
    painter_->Flush();
    FollowSize();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Channels are expected in 0 to 1, and the fraction is cut off: 0.5 gives 127. The
    // background's own alpha is not used.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(background.r * 255),
                           static_cast<Uint8>(background.g * 255), static_cast<Uint8>(background.b * 255),
                           255);
    SDL_RenderClear(renderer_);
}

void Window::Present() {
    painter_->EndFrame();
    SDL_RenderPresent(renderer_);
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    painter_->Flush();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Reading and surface share one pixel format, so the rows need no conversion. A failed read
    // skips the saving, and the error is fetched before the surface is freed.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
