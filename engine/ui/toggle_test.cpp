/*
 * Checks toggles through a shared log: each onValueChanged call appends the toggle's name with +
 * or -, so one comparison covers the number, order and value of the callbacks. One test follows a
 * single toggle and its graphic, the other two toggles in a group.
 */
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time/player.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

class ToggleTest : public ::testing::Test {
  protected:
    Toggle* Make(const char* name) {
        auto* t = GameObject::Create(name)->AddComponent<Toggle>();
        t->onValueChanged.Add([this, name](bool on) { log.push_back(std::string(name) + (on ? "+" : "-")); });
        return t;
    }
    Player player;
    std::vector<std::string> log;
};

TEST_F(ToggleTest, ChangesNotifyOnceAndClicksFlipOnlyWhenInteractable) {
    Toggle* t = Make("a");
    auto* check = t->gameObject().AddComponent<Image>();
    t->graphic = check;
    t->set_isOn(true);
    t->set_isOn(true);
    EXPECT_TRUE(check->enabled());
    PointerEventData click;
    t->OnPointerClick(click);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    t->set_interactable(false);
    t->OnPointerClick(click);
    EXPECT_FALSE(t->isOn());
    t->SetIsOnWithoutNotify(true);
    // The repeated set, the click while not interactable and the silent set add nothing, so two
    // entries remain.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-"}));
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = Make("a");
    Toggle* b = Make("b");
    a->set_group(group);
    b->set_group(group);
    a->set_isOn(true);
    b->set_isOn(true);
    EXPECT_FALSE(a->isOn());
    a->set_isOn(false);  // already off
    b->set_isOn(false);  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // Turning b on switches a off first, so a- comes before b+; the two calls with false after it
    // log nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));

    group->allowSwitchOff = true;
    b->set_isOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace engine
