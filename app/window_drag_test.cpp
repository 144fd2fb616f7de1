// The window's own event path: mouse events pushed into SDL's queue, taken by the window and fed to the
// game, play a squad merge on the battle setup page as a player's hand would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/backend/sdl/window.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/main_pointer.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"

namespace Tovarin {
namespace {

// Runs a whole game beside a real window. Tests push events with Push, and they reach the game
// only when Frames pumps the window, so an input without frames after it has no effect yet.
class WindowDragTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the body can rely on the window
    // being there.
    void SetUp() override {
        ASSERT_TRUE(engine::sdl::Window::DisplayAvailable()) << "run under a display (xvfb-run)";
        window = std::make_unique<engine::sdl::Window>(
            engine::sdl::WindowOptions{.software = true, .vsync = false});
        Frames(2);
    }

    // Frames as the window runs them: its events first, then the game's step, then a picture.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents();
            game.Step();
        }
    }

    // A mouse event at a screen point (pixels from the bottom left), in the window's own units.
    void Push(Uint32 type, engine::Vector2 at) {
        // Window units and pixels differ on scaled displays, and SDL counts y from the top. With a
        // 640x360 window of 1280x720 pixels, the point (400, 200) becomes x 200 and y (720 - 200)
        // * 360 / 720 = 260.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->handle(), &width, &height);
        SDL_Event event{};
        event.type = type;
        int x = static_cast<int>(at.x * static_cast<float>(width) / static_cast<float>(window->pixelWidth()));
        int y = static_cast<int>((static_cast<float>(window->pixelHeight()) - at.y) *
                                 static_cast<float>(height) / static_cast<float>(window->pixelHeight()));
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(window->handle());
            event.motion.x = x;
            event.motion.y = y;
            // Marks the left button as held, as SDL does for real motion during a drag.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = SDL_GetWindowID(window->handle());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL returns 1 for a queued event, 0 for a filtered one and a negative number on error. A
        // failure leaves only Push; its caller runs on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Frames between press and release let the game see them in separate steps.
    void Click(engine::Vector2 at) {
        Push(SDL_MOUSEBUTTONDOWN, at);
        Frames(2);
        Push(SDL_MOUSEBUTTONUP, at);
        Frames(2);
    }

    // Moves in equal parts with a frame after each. With 6 steps the points lie at 1/6, 2/6 and so
    // on, the last exactly on the target, where the button is released.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        Push(SDL_MOUSEBUTTONDOWN, from);
        Frames(2);
        for (int i = 1; i <= steps; ++i) {
            Push(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        Push(SDL_MOUSEBUTTONUP, to);
        Frames(2);
    }

    // Gives "-" for an empty cell, otherwise the squad's name and level, so one string comparison
    // checks both.
    static std::string Describe(const ArmyCell* cell) {
        if (!cell->currentSquad) return "-";
        return cell->currentSquad->squadInfo->name() + " " + std::to_string(cell->currentSquad->level);
    }

    // Members are destroyed in reverse order, so the window goes before the game.
    Scenes::MainGame game;
    std::unique_ptr<engine::sdl::Window> window;
};

TEST_F(WindowDragTest, MouseEventsThroughTheWindowMergeTwoEqualSquads) {
    // Push scales by the window's pixels while the points come from the game's screen, so the two
    // sizes must agree.
    EXPECT_EQ(engine::Screen::width(), window->pixelWidth());
    ASSERT_EQ(Scenes::CurrentPage(), "HomePage");
    engine::Button* play = Scenes::PageButton("HomePage", Scenes::MainScreens::kPlayButton);
    ASSERT_NE(play, nullptr);
    Click(Scenes::ScreenPointOf(*play->gameObject().GetComponent<engine::RectTransform>()));
    Scenes::WaitFor(game, "BattleSettingsPage");
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    // The saved army takes its cells first.
    Frames(30);

    ArmyFieldAbility* field = ArmyManager::Instance()->playerArmy.get();
    ASSERT_NE(field, nullptr);
    std::shared_ptr<const SquadInfo> type = ArmyManager::Instance()->squadInfos.front();
    // Filled only after the wait above, so that the loaded army does not overwrite them. Both get
    // the same type at level 0, the equal pair a merge needs.
    ArmyCell* target = field->armyCells[24].get();
    ArmyCell* source = field->armyCells[25].get();
    target->Setup(Squad(type, 0), true);
    source->Setup(Squad(type, 0), true);
    Frames(1);
    engine::Vector2 from;
    engine::Vector2 to;
    ASSERT_TRUE(Scenes::ScreenPointOf(*source, from));
    ASSERT_TRUE(Scenes::ScreenPointOf(*target, to));

    Drag(from, to, 6);
    // The dragged squad has left its cell and the target has gone from level 0 to 1.
    EXPECT_EQ(Describe(source), "-");
    EXPECT_EQ(Describe(target), type->name() + " 1");
}

}  // namespace
}  // namespace Tovarin
