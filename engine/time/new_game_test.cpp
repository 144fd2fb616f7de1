/*
 * Runs two games one after the other in one process, once per table row, to check that state
 * reached through static platform calls belongs to the running Player. Each row pairs an action
 * that leaves something behind with a predicate that looks for it. The predicate must be true
 * under the first Player and false under the second. The two Players may not overlap, so the first
 * is destroyed before the second is made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/jobs/jobs.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/net/reachability.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// An eighth of a second is exact in binary and lies below the default maximumDeltaTime of a third,
// so Step does not shorten it.
constexpr float kFrame = 0.125f;

// What one game leaves behind in a platform system, and whether a game sees it.
struct Leftover {
    const char* system;
    std::function<void(Player&)> leave;
    // Takes no Player because it is asked under two different games, so it has to reach the
    // current one through static calls.
    std::function<bool()> seen;
};

TEST(NewGameTest, ASecondPlayerSeesNothingTheFirstLeftInThePlatformSystems) {
    float tweened = 0;
    RenderTexture target(4, 4, 0);  // outlives both games
    const Leftover cases[] = {
        {"input",
         [](Player& p) {
             // This row steps after the presses and then reads the resulting state; the next row
             // leaves its press waiting instead.
             InputScript::PressPointer(InputScript::leftMouse, Vector2(10, 20));
             InputScript::PressPointer(0, Vector2(30, 40));
             p.Step(kFrame);
         },
         [] { return Input::GetMouseButton(0) || Input::touchCount() > 0 || Input::mousePosition().x != 0; }},
        {"queued input", [](Player&) { InputScript::PressPointer(3, Vector2(5, 5)); },
         [] {
             // Steps whichever Player is current: under the first game that delivers the waiting
             // press, under the second it would deliver a press that had outlived its game.
             Player::Current()->Step(kFrame);
             return Input::touchCount() > 0;
         }},
        {"touch simulation", [](Player&) { Input::set_simulateMouseWithTouches(false); },
         [] { return !Input::simulateMouseWithTouches(); }},
        {"tweens",
         [&tweened](Player&) {
             // The callbacks hold a reference to tweened, which is why it is declared outside the
             // loop over the games.
             Tweens::To<float>(
                 nullptr, [&tweened] { return tweened; }, [&tweened](float v) { tweened = v; }, 1.0f, 10.0f);
         },
         [] { return Tweens::ActiveCount() > 0; }},
        {"audio events",
         [](Player& p) {
             auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
             source->set_clip(AudioClip::Create("beep", 1.0f));
             source->Play();
             p.Step(kFrame);
         },
         [] { return !AudioOutput::events().empty(); }},
        {"navigation",
         [](Player& p) {
             NavMesh::SetBounds(Rect(-5, -5, 10, 10));
             GameObject::Create("walker")->AddComponent<NavMeshAgent>();
             p.Step(kFrame);
         },
         [] { return NavMesh::bounds() != NavMesh::defaultBounds || !NavMesh::agents().empty(); }},
        {"job executor", [](Player&) { Jobs::SetExecutor(JobExecutor::Parallel); },
         [] { return Jobs::executor() != JobExecutor::Serial; }},
        {"screen",
         [](Player&) {
             // Width and dpi both change, and the predicate joins them with "or", so either one
             // surviving fails the row.
             Screen::SetResolution(640, 480);
             Screen::set_dpi(320);
         },
         [] { return Screen::width() != Screen::defaultWidth || Screen::dpi() != Screen::fallbackDpi; }},
        {"reachability", [](Player&) { Network::SetReachability(NetworkReachability::NotReachable); },
         [] { return Network::internetReachability() == NetworkReachability::NotReachable; }},
        {"layer names", [](Player&) { LayerMask::SetLayerName(12, "Water"); },
         [] { return LayerMask::NameToLayer("Water") >= 0; }},
        {"shader globals", [](Player&) { Shader::SetGlobalFloat("_Wind", 3.0f); },
         [] { return Shader::globals().HasFloat(Shader::PropertyToID("_Wind")); }},
        {"render target", [&target](Player&) { RenderTexture::set_active(&target); },
         [] { return RenderTexture::active() != nullptr; }},
        {"device", [](Player&) { SystemInfo::setGraphicsDeviceVendor("Example Devices"); },
         [] { return SystemInfo::graphicsDeviceVendor() != "Tovarin"; }},
        {"settings", [](Player&) { SettingsStore::Current().SetInt("volume", 3); },
         [] { return SettingsStore::Current().HasKey("volume"); }},
    };
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.system);
        {
            // The inner scope ends this Player before the second is built; the constructor throws
            // while another one exists.
            Player first;
            c.leave(first);
            // Without this check a predicate that could not detect the leftover would let the row
            // pass for nothing.
            EXPECT_TRUE(c.seen()) << "the game that made it sees it";
        }
        Player second;
        EXPECT_FALSE(c.seen());
    }
}

}  // namespace
}  // namespace engine
