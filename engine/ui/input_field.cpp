/*
 * Edits a line of UTF-8 text while the field has focus. Typing, deleting and limit changes all
 * pass through SetText, which cuts, compares, stores, updates the label and then notifies. Focus
 * starts with a click or a direct call and ends on deselection, disabling or a direct call.
 */
#include "engine/ui/input_field.h"

#include "engine/input/event_system.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// Bytes of the UTF-8 sequence starting with `lead`; 1 for a stray continuation or invalid byte.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Byte length of the character at i, never past the end and never swallowing a byte that does not
// continue the sequence.
size_t CharacterLength(const std::string& s, size_t i) {
    size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
    size_t len = 1;
    while (len < n && i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
    // A lead byte asking for three bytes but followed by one continuation byte and "a" gives 2, so
    // the "a" remains a character of its own.
    return len;
}
}  // namespace

size_t InputField::CharacterCount(const std::string& s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += CharacterLength(s, i)) ++count;
    return count;
}

std::string InputField::TruncateCharacters(const std::string& s, size_t count) {
    size_t i = 0;
    for (size_t c = 0; c < count && i < s.size(); ++c) i += CharacterLength(s, i);
    return s.substr(0, i);
}

void InputField::SetText(std::string value, bool notify) {
    // Cutting comes before the comparison, so typing into a full field gives the same text and
    // raises no event.
    if (characterLimit_ > 0) value = TruncateCharacters(value, static_cast<size_t>(characterLimit_));
    if (value == text_) return;
    text_ = std::move(value);
    if (Text* t = textComponent.get()) t->set_text(text_);
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::set_characterLimit(int value) {
    characterLimit_ = value < 0 ? 0 : value;
    SetText(text_, true);
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || focused_) return;
    // Set before selecting, so a nested call during the selection returns at the check above.
    focused_ = true;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() != &gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& typed) {
    if (!focused_) return;
    set_text(text_ + typed);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Text is not empty here, so the count is at least 1 and n - 1 cannot wrap.
    size_t n = CharacterCount(text_);
    set_text(TruncateCharacters(text_, n - 1));
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
