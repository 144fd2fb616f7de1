#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

// An editable line of text (UTF-8). characterLimit (0: none) counts characters, not bytes, and cuts
// only between characters. onValueChanged runs when the text really changes; onEndEdit when editing
// ends (the field loses focus). A click focuses the field; typing comes from a backend (or a test)
// through AppendText and Backspace while focused.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void set_text(std::string value) { SetText(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { SetText(std::move(value), false); }

    int characterLimit() const { return characterLimit_; }
    // Negative values mean no limit; a lower limit cuts the current text (with a change event).
    void set_characterLimit(int value);

    // Shows the text; kept in step with it when set.
    Ref<Text> textComponent;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing while focused; ignored otherwise, and cut to the limit.
    void AppendText(const std::string& typed);
    void Backspace();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Code points in a UTF-8 string; invalid bytes count one each.
    static size_t CharacterCount(const std::string& s);
    // The first `count` characters of a UTF-8 string.
    static std::string TruncateCharacters(const std::string& s, size_t count);

  protected:
    void OnDisable() override;

  private:
    void SetText(std::string value, bool notify);

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
