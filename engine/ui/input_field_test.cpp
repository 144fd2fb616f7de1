/*
 * Checks the input field's change events, character limit and focus handling against a real event
 * system. SetUp creates both objects and records the texts passed to onValueChanged and onEndEdit,
 * so the tests can compare whole event histories.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/time/player.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

class InputFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        field = GameObject::Create("Field")->AddComponent<InputField>();
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
    }
    // A member, so it is built before SetUp runs and a player exists when the objects are created.
    Player player;
    EventSystem* events = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TextChangesNotifyOnceAndWithoutNotifyStaysQuiet) {
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    field->textComponent = label;
    field->set_text("Ann");
    field->set_text("Ann");
    field->SetTextWithoutNotify("Bob");
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_EQ(label->text(), "Bob");
    // Three assignments give one event: the second equals the stored text and the third is silent.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->set_characterLimit(3);
    field->set_text("\xC3\xA9t\xC3\xA9s");  // "étés": four characters, six bytes
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9");
    field->set_text("ab\xE2\x82");  // a cut-off sequence counts as one character
    EXPECT_EQ(InputField::CharacterCount(field->text()), 3u);
    // The stored text has exactly three characters, so lowering the limit has to cut it and report
    // the change.
    field->set_characterLimit(1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(changes.back(), "a");
}

TEST_F(InputFieldTest, EditingEndsWhenTheFieldLosesTheSelection) {
    PointerEventData click(events);
    field->OnPointerClick(click);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
    field->AppendText("Zo");
    field->AppendText("e");
    field->Backspace();
    EXPECT_EQ(field->text(), "Zo");
    // Clearing the selection should reach the field through OnDeselect; the single entry in ends
    // shows that editing finished once, with the final text.
    events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo"}));
    field->AppendText("x");  // not focused
    EXPECT_EQ(field->text(), "Zo");
}

}  // namespace
}  // namespace engine
