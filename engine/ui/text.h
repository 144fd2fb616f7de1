#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// A line or block of text. The string is kept exactly as given, markup tags included; a drawing
// backend interprets them when supportRichText is set.
class Text : public Graphic {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    Text() : Graphic(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f)) {}

    const std::string& text() const { return text_; }
    void set_text(std::string value) { text_ = std::move(value); }

    std::string font;  // by name
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.0f;

  private:
    std::string text_;
};

}  // namespace engine
