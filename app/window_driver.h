#pragma once

#include <chrono>
#include <string>

#include "engine/backend/sdl/audio/sdl_audio_output.h"
#include "engine/backend/sdl/window.h"
#include "engine/backend/sdl/world_painter.h"

namespace engine {
class Player;
}

namespace Tovarin {

// Where a picture's time went, in milliseconds. Each part is timed until the renderer has drawn it, since
// the renderer otherwise keeps its work for the present.
struct FrameCost {
    double clear = 0;
    double gather = 0;    // finding what the battlefield shows
    double world = 0;     // drawing it
    double canvases = 0;  // drawing the pages
};

// One picture of the running game: the battlefield through the main camera, then every canvas. With a
// cost, says where the time went.
void DrawGameFrame(engine::sdl::Window& window, engine::sdl::WorldScene& scratch, FrameCost* cost = nullptr);

// Plays the game in the window: at the start of every frame of the Player it takes the window's events,
// draws what the previous frame left and shows it, then holds the frame to its time slot. Game time
// advances by the fixed frame time whatever drawing costs: a frame that starts late is not drawn, so the
// game keeps its speed and only the picture skips. Escape presses the page's back button.
//
// With a screenshot folder it saves "setup.png", "fight.png", "result.png", "home.png" and "shop.png" the
// first time those pages have stood a moment, each with a ".json" beside it naming the page's buttons
// (rectangles in the picture's pixels, top-left origin, and their texts) and the sides' colours.
//
// The speakers play what the game's audio sources play, every clip from its recipe in the audio content;
// without an audio device the game runs silent and says so once.
class WindowDriver {
  public:
    // At most this many pages are pictured with --screenshot-dir.
    static constexpr size_t kMaxShots = 8;
    // Unpaced, every frame is drawn and none waits (tests, --fast).
    WindowDriver(engine::Player& player, engine::sdl::Window& window, float fps, bool paced,
                 std::string screenshotDir);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // The player closed the window.
    bool closed() const { return closed_; }
    // Screenshots that could not be written.
    int failedScreenshots() const { return failedScreenshots_; }
    int framesDrawn() const { return framesDrawn_; }

  private:
    void Frame();
    void Listen();
    void PressBack();
    void TakeScreenshots();
    void SaveScreenshot(const std::string& name);

    engine::Player& player_;
    engine::sdl::Window& window_;
    engine::sdl::WorldScene scene_;
    std::string screenshotDir_;
    bool paced_;
    int hook_ = 0;
    int audioHook_ = 0;
    engine::SdlAudioOutput speakers_;
    std::chrono::steady_clock::duration period_;
    std::chrono::steady_clock::time_point next_;
    bool started_ = false;
    bool closed_ = false;
    int framesDrawn_ = 0;
    int failedScreenshots_ = 0;
    std::string page_;
    int pageFrames_ = 0;
    bool shot_[kMaxShots] = {};
};

}  // namespace Tovarin
