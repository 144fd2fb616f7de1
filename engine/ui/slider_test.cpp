/*
 * Checks the slider's clamping, rounding, event count and fill placement. A listener attached in
 * SetUp records notified values, so an unexpected or missing notification shows up in events.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time/player.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

class SliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        slider = GameObject::Create("Slider")->AddComponent<Slider>();
        slider->onValueChanged.Add([this](float v) { events.push_back(v); });
    }
    Player player;
    Slider* slider = nullptr;
    std::vector<float> events;
};

TEST_F(SliderTest, ValuesAreClampedAndEventsRaisedOnlyOnRealChange) {
    slider->set_maxValue(10);
    slider->set_value(4);
    slider->set_value(4);
    slider->set_value(25);
    slider->set_value(11);  // clamps to the same 10
    slider->set_value(-3);
    // Raising the maximum left the value at 0, so it added no event; neither did the repeated 4 or
    // the 11.
    EXPECT_EQ(events, (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(slider->value(), 0);

    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
}

TEST_F(SliderTest, WholeNumbersRoundAndLimitChangesReclamp) {
    slider->set_maxValue(5);
    slider->set_wholeNumbers(true);
    slider->set_value(2.4f);
    slider->set_value(2.6f);
    slider->set_value(2.9f);  // still 3
    EXPECT_EQ(events, (std::vector<float>{2, 3}));

    // 3 is clamped to 2, and the change is reported although nobody set the value.
    slider->set_maxValue(2);  // the current value no longer fits
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(events.back(), 2);

    // Halfway between 0 and 2 is 1, already whole.
    slider->set_normalizedValue(0.5f);
    EXPECT_EQ(slider->value(), 1);

    // Both limits are now 2 and the value is pulled up from 1, so there is no range left to
    // measure.
    slider->set_minValue(2);
    EXPECT_EQ(slider->normalizedValue(), 0.0f);  // equal limits
}

TEST_F(SliderTest, FillFollowsTheValue) {
    auto* fill = RectTransform::Ensure(*GameObject::Create("Fill", &slider->gameObject()));
    slider->fillRect = fill;
    slider->set_value(0.25f);
    EXPECT_EQ(fill->anchorMin().x, 0.0f);
    EXPECT_EQ(fill->anchorMax().x, 0.25f);
    // Turning the slider redraws at once: the fill now runs from 1 - 0.25 to the right edge.
    slider->set_direction(Slider::Direction::RightToLeft);
    EXPECT_EQ(fill->anchorMin().x, 0.75f);
    EXPECT_EQ(fill->anchorMax().x, 1.0f);
}

}  // namespace
}  // namespace engine
