/*
 * SDL events are built by hand, handed to the feed, and checked through what Input reports after
 * the Player has stepped. The window is half as large in units as in pixels, so a missing scale or
 * a missing flip of y shows up in the expected positions. No real window or device takes part.
 */
#include "engine/backend/sdl/pointer_feed.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/time/player.h"

namespace engine::sdl {
namespace {

constexpr float dt = 1.0f / 60;

// The zeroed event leaves the mouse id at 0, so it counts as a real mouse unless a test sets the
// touch id.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Here x and y are fractions of the window from its top left, not units as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

class PointerFeedTest : public ::testing::Test {
  protected:
    // A window of 400 x 300 units drawn on 800 x 600 pixels.
    PointerFeedTest() { feed.SetSizes(400, 300, 800, 600); }
    Player player;
    PointerFeed feed;
};

// Doubled and flipped, (150, 100) becomes (300, 400). The release comes at a new place, (160,
// 100), without a motion before it, so (320, 400) shows that a release carries its own position.
TEST_F(PointerFeedTest, TheLeftButtonPressesDragsAndReleasesInScreenPixelsFromTheBottom) {
    EXPECT_TRUE(feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)));
    player.Step(dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(static_cast<Vector2>(Input::mousePosition()), Vector2(200, 500));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 150;
    motion.motion.y = 100;
    EXPECT_FALSE(feed.Handle(motion));  // no button held: a hover
    motion.motion.state = SDL_BUTTON_LMASK;
    EXPECT_TRUE(feed.Handle(motion));
    player.Step(dt);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(static_cast<Vector2>(Input::mousePosition()), Vector2(300, 400));

    EXPECT_TRUE(feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 100)));
    player.Step(dt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(static_cast<Vector2>(Input::mousePosition()), Vector2(320, 400));
}

// The SDL ids 71 and 93 are arbitrary on purpose: only the order of pressing decides the numbers 0
// and 1. A quarter of 800 pixels gives x = 200.
TEST_F(PointerFeedTest, TouchesArePointersFromZeroAndTheirMouseCopiesAreIgnored) {
    feed.Handle(Finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f));
    feed.Handle(Finger(SDL_FINGERDOWN, 93, 0.75f, 0.5f));
    SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 150);
    copy.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(feed.Handle(copy));
    player.Step(dt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(600, 300));

    // The fingers spread apart (a pinch), then the first lifts and a new one takes its number.
    feed.Handle(Finger(SDL_FINGERMOTION, 71, 0.125f, 0.5f));
    feed.Handle(Finger(SDL_FINGERUP, 71, 0.125f, 0.5f));
    player.Step(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 300));
    // Finger 93 still holds number 1, so the new finger gets the freed 0 although it is listed
    // second. Its y of 0 is the top edge, hence 600.
    feed.Handle(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.0f));
    player.Step(dt);
    player.Step(dt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(400, 600));
}

// Both wheel events fall in one step and add up: 2 - 0.5 = 1.5, the second being flipped.
TEST_F(PointerFeedTest, TheWheelScrollsAndEscapeIsTheBackKeyOncePerPress) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    feed.Handle(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseY = 0.5f;
    feed.Handle(wheel);
    player.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f * Input::scrollWheelSensitivity);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(feed.Handle(key));
    key.key.repeat = 1;
    EXPECT_FALSE(feed.Handle(key));
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(feed.Handle(key));
    // One press is left of the three key events, as the repeat and the letter do not count; the
    // second call shows that taking resets the count.
    EXPECT_EQ(feed.TakeBackPresses(), 1);
    EXPECT_EQ(feed.TakeBackPresses(), 0);
}

}  // namespace
}  // namespace engine::sdl
