#pragma once

#include "engine/input/screen.h"

namespace Tovarin::Scenes {

// Tells the placers of screen controls when to place them again: the screen's size or the canvas scale
// changed since the last look (a window resized, a phone turned).
class ScreenSizeWatch {
  public:
    bool Changed(float scale) {
        const int width = engine::Screen::width();
        const int height = engine::Screen::height();
        if (width == width_ && height == height_ && scale == scale_) return false;
        width_ = width;
        height_ = height;
        scale_ = scale;
        return true;
    }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_ = 0;
    int height_ = 0;
    float scale_ = 0;
};

}  // namespace Tovarin::Scenes
