#pragma once

namespace engine {

// The screen layer's end-of-frame pass, run in the Player's AfterLateUpdate phase: canvas scalers
// follow the screen, rectangles follow their canvases, then every enabled layout group and size fitter
// is rebuilt (so elements added, removed, shown, hidden or reordered during the frame are laid out
// before the next frame's pointer dispatch).
class UIFrame {
  public:
    // Installs the pass on the running Player; idempotent. Canvases, scalers and layout components
    // call it when enabled.
    static void Install();
    static void Run();
};

}  // namespace engine
