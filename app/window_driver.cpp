/*
 * Keeps a window in step with the Player through two hooks. The one before update takes window
 * events, draws the state the previous frame left, saves a due screenshot, presents and sleeps
 * until the next time slot; the one after the late update passes the audio mixer to the speakers.
 * The page's name and the count of frames it has stood decide when a screenshot is due, so both
 * are brought up to date before the drawing decision. Drawing can be skipped when the frame is
 * late, while events, page counting and the schedule still advance.
 */
#include "app/window_driver.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/world_view.h"
#include "battle/army/army_field_ability.h"
#include "engine/backend/sdl/canvas_painter.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/main_screens.h"
#include "shell/audio/audio_content.h"
#include "shell/audio/audio_manager.h"
#include "shell/boot/loading_scene.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {
const engine::Color kSky(0.55f, 0.72f, 0.86f, 1);
// Frames a page stands before its picture is taken: its layout has settled and, on the fight page, the
// armies have met.
// The pages pictured, each once, when it has stood the given frames.
struct Shot {
    // Compared with what CurrentPageName returns, so a renamed page would silently lose its
    // picture.
    const char* page;
    // File name without extension, shared by the .png and its .json.
    const char* name;
    // Compared with a count that is 0 on the page's first frame, so 20 is reached on the 21st
    // frame in a row.
    int frames;
};
constexpr Shot kShots[] = {{"Boot", "boot", 20},
                           {"BattleSettingsPage", "setup", 30},
                           {"FightPage", "fight", 120},
                           {"ResultPage", "result", 5},
                           {"HomePage", "home", 30},
                           {"ShopPage", "shop", 30},
                           {"MissionsPage", "missions", 20}};
// shot_ is indexed by the position in kShots, so a table longer than kMaxShots would write past
// its end.
static_assert(std::size(kShots) <= WindowDriver::kMaxShots);
// A frame this far behind its slot gives up catching up (the machine slept, a debugger stopped it).
constexpr int kMaxFramesBehind = 10;

// An empty result means no controller or no current state; it matches no entry of kShots.
std::string CurrentPageName() {
    // The boot scene has no screen controller of its own.
    if (engine::FindObjectOfType<LoadingScene>()) return "Boot";
    UIStateController* screens = UIStateController::Instance();
    UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
    return state ? state->name : "";
}
}  // namespace

void DrawGameFrame(engine::sdl::Window& window, engine::sdl::WorldScene& scratch, FrameCost* cost) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    // Until the renderer has done what it was given, into the part's cost.
    auto lap = [&](double FrameCost::*part) {
        // Without a cost the extra flushes are skipped too, so ordinary frames do not pay for the
        // measuring.
        if (!cost) return;
        // The painter hands its batch to the renderer first; only then can the renderer's flush
        // cover that work.
        window.painter().Flush();
        SDL_RenderFlush(window.renderer());
        Clock::time_point now = Clock::now();
        // Adds to the part, so one FrameCost can sum several frames; the caller resets it.
        cost->*part += std::chrono::duration<double, std::milli>(now - start).count();
        start = now;
    };
    engine::Camera* camera = engine::Camera::main();
    // A camera means a battlefield, cleared to the ground's colour; without one the sky stands
    // behind the pages.
    window.BeginFrame(camera ? kGroundColor : kSky);
    lap(&FrameCost::clear);
    if (camera) {
        CollectWorld(scratch);
        lap(&FrameCost::gather);
        engine::sdl::DrawWorld(window.painter(), *camera, scratch);
        lap(&FrameCost::world);
    }
    // Drawn last so the pages lie over the battlefield. Presenting is left to the caller, which
    // may take a picture first.
    engine::sdl::DrawCanvases(window.painter());
    lap(&FrameCost::canvases);
}

WindowDriver::WindowDriver(engine::Player& player, engine::sdl::Window& window, float fps, bool paced,
                           std::string screenshotDir)
    : player_(player),
      window_(window),
      screenshotDir_(std::move(screenshotDir)),
      paced_(paced),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / fps))) {
    window_.PumpEvents();
    // The hooks capture this, so their ids are kept for the destructor to remove them.
    hook_ = player_.AddHook(engine::FramePhase::BeforeUpdate, [this] { Frame(); });
    // The sound bank is built inside the callback because its sample rate is known only once the
    // output supplies it. On failure audioHook_ stays 0, which the destructor reads as no hook.
    if (speakers_.Open([](int rate) { return AudioContent::LoadDefault().MakeSoundBank(rate); }))
        audioHook_ = player_.AddHook(engine::FramePhase::AfterLateUpdate, [this] { Listen(); });
    else
        engine::Log::Warning(speakers_.error() + "; the game plays silent");
}

WindowDriver::~WindowDriver() {
    player_.RemoveHook(hook_);
    if (audioHook_) player_.RemoveHook(audioHook_);
    speakers_.Close();
}

// After the sources stepped: what sounds now goes to the speakers.
void WindowDriver::Listen() {
    AudioManager* audio = AudioManager::Instance();
    speakers_.Update(audio ? audio->mainMixer.get() : nullptr);
}

void WindowDriver::Frame() {
    auto now = std::chrono::steady_clock::now();
    // next_ is the start of this frame's slot. More than ten periods behind, about 167 ms at 60
    // fps, the schedule restarts from now; otherwise the game would rush through the missed frames
    // without sleeping.
    if (!started_ || now - next_ > period_ * kMaxFramesBehind) {
        next_ = now;
        started_ = true;
    }
    if (!window_.PumpEvents()) closed_ = true;
    // The page is looked up again for each press, since an earlier press may have changed it.
    for (int presses = window_.TakeBackPresses(); presses > 0; --presses) PressBack();

    std::string page = CurrentPageName();
    // Must compare before page_ is overwritten; a change of page restarts the count at 0.
    pageFrames_ = page == page_ ? pageFrames_ + 1 : 0;
    page_ = page;
    // Late frames are not drawn; screenshots are always taken.
    bool late = paced_ && std::chrono::steady_clock::now() > next_ + period_;
    bool wantsShot = false;
    if (!screenshotDir_.empty())
        for (size_t i = 0; i < std::size(kShots); ++i)
            wantsShot = wantsShot || (page == kShots[i].page && !shot_[i] && pageFrames_ >= kShots[i].frames);
    // Late means more than one period past the slot: at 50 fps a start 25 ms behind is skipped,
    // one 15 ms behind is drawn.
    if (!late || wantsShot) {
        DrawGameFrame(window_, scene_);
        // Comes before Present, because SDL does not keep the back buffer's contents valid after
        // presenting.
        if (wantsShot) TakeScreenshots();
        window_.Present();
        ++framesDrawn_;
    }
    // Advances from the slot, not from the current time, so small sleep errors do not add up.
    next_ += period_;
    if (paced_) std::this_thread::sleep_until(next_);
}

void WindowDriver::PressBack() {
    UIStateController* screens = UIStateController::Instance();
    if (!screens) return;
    engine::Button* back =
        Scenes::FindPageButton(*screens, CurrentPageName().c_str(), Scenes::MainScreens::kBackButton);
    // A hidden or disabled back button swallows the press, as it would a tap.
    if (back && back->gameObject().activeInHierarchy() && back->IsInteractable()) back->Click();
}

void WindowDriver::TakeScreenshots() {
    for (size_t i = 0; i < std::size(kShots); ++i)
        if (page_ == kShots[i].page && !shot_[i]) {
            // Marked before saving, so a failed save is counted once and not repeated every frame.
            shot_[i] = true;
            SaveScreenshot(kShots[i].name);
            return;
        }
}

void WindowDriver::SaveScreenshot(const std::string& name) {
    std::error_code made;
    std::filesystem::create_directories(screenshotDir_, made);
    std::string path = (std::filesystem::path(screenshotDir_) / (name + ".png")).string();
    std::string error;
    if (!window_.SaveScreenshot(path, error)) {
        engine::Log::Warning("Cannot save the screenshot " + path + ": " + error);
        ++failedScreenshots_;
        return;
    }
    // What a checker needs to know of the picture.
    nlohmann::json info;
    info["page"] = page_;
    info["width"] = window_.pixelWidth();
    info["height"] = window_.pixelHeight();
    nlohmann::json buttons = nlohmann::json::array();
    float height = static_cast<float>(engine::Screen::height());
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled()) continue;
        auto* text = button->gameObject().GetComponentInChildren<engine::Text>();
        auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (!text || !rect || text->text().empty() || !text->IsDrawn()) continue;
        engine::Rect r = rect->worldRect();
        if (r.width < 4 || r.height < 4) continue;
        // World rectangles grow upwards from the bottom, the picture downwards from the top. With
        // a height of 1080, a button at y 100 and 60 high gets the top 1080 - 100 - 60 = 920.
        buttons.push_back({{"name", button->gameObject().name()},
                           {"text", text->text()},
                           {"rect", {r.x, height - r.y - r.height, r.width, r.height}}});
    }
    info["buttons"] = buttons;
    nlohmann::json sides = nlohmann::json::array();
    for (ArmyFieldAbility* field : engine::FindObjectsOfType<ArmyFieldAbility>())
        if (field->team) sides.push_back({field->team->color.r, field->team->color.g, field->team->color.b});
    info["sides"] = sides;
    std::ofstream(std::filesystem::path(screenshotDir_) / (name + ".json")) << info.dump(2) << "\n";
}

}  // namespace Tovarin
