/*
 * Checks which objects hear the press, drag and release of the left button, and in what order. The
 * recorders on boxes and on a screen control write into one shared list, so a single comparison
 * proves both the receivers and the sequence. Tests project a box to the screen, queue a pointer
 * there with InputScript and step the Player, since messages go out only during a frame. The cases
 * cover misses, disabled colliders and handlers, fingers, a destroyed target and a control in
 * front of a box.
 */
#include "engine/input/mouse_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/input/event_handlers.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60;
constexpr int mouse = InputScript::leftMouse;

// Writes every mouse message it hears, with its object's name, into a shared list.
class MouseRecorder : public Behaviour, public IMouseHandler {
  public:
    // Must point at the fixture's list before the first message, as Note writes through it.
    std::vector<std::string>* log = nullptr;
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }

  private:
    void Note(const char* what) { log->push_back(gameObject().name() + "." + what); }
};

// Writes the screen control's press into the same list.
class PressRecorder : public Behaviour, public IPointerDownHandler {
  public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject().name() + ".pointerDown"); }
};

// A camera at the origin looking along +Z at boxes 10 units away.
class MouseEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set here because the resolution lasts only as long as the running Player, and the player
        // member already exists when SetUp runs.
        Screen::SetResolution(800, 600);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->set_isMain(true);
    }

    // Makes a cube of side 2 that records into the shared list. The returned recorder also gives a
    // test access to the object and its position.
    MouseRecorder* MakeBox(const std::string& name, Vector3 position) {
        GameObject* g = GameObject::Create(name);
        g->transform().set_position(position);
        g->AddComponent<BoxCollider>()->set_size(Vector3(2, 2, 2));
        auto* recorder = g->AddComponent<MouseRecorder>();
        recorder->log = &log;
        return recorder;
    }
    // Projects the box's position through the camera, so the tests hit it without fixed pixel
    // values that depend on the camera's settings.
    Vector2 ScreenPointOf(const MouseRecorder* box) const {
        Vector3 at = camera->WorldToScreenPoint(box->transform().position());
        return Vector2(at.x, at.y);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) player.Step(dt);
    }

    Player player;
    Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(MouseEventsTest, PressDragAndReleaseGoToTheObjectThatTookThePress) {
    MouseRecorder* a = MakeBox("A", Vector3(-3, 0, 10));
    MouseRecorder* b = MakeBox("B", Vector3(3, 0, 10));
    InputScript::PressPointer(mouse, ScreenPointOf(a));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.down"}));
    EXPECT_EQ(MouseEvents::pressedObject(), &a->gameObject());

    // Held still, then moved over the other box: the press stays with A, one drag a frame.
    Step();
    // The frame before gave one drag without any movement; this one gives the second, over B.
    InputScript::MovePointer(mouse, ScreenPointOf(b));
    Step();
    // Released over B: the release still goes to A, and B never hears anything.
    InputScript::ReleasePointer(mouse);
    Step();
    // One more frame, to show that nothing follows the release.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.drag", "A.drag", "A.up"}));
    EXPECT_EQ(MouseEvents::pressedObject(), nullptr);
}

TEST_F(MouseEventsTest, APressThatHitsNoColliderReachesNothingUntilTheNextPress) {
    struct Case {
        const char* what;
        Vector2 press;
        bool withoutCamera;
    };
    MouseRecorder* box = MakeBox("Box", Vector3(0, 0, 10));
    const Vector2 onBox = ScreenPointOf(box);
    // Each case makes the lookup fail for a different reason: the ray meets no collider, x is
    // below 0, or there is no main camera.
    const std::vector<Case> cases = {
        {"empty space", Vector2(10, 10), false},
        {"off the screen", Vector2(-50, onBox.y), false},
        {"no main camera", onBox, true},
    };
    for (const Case& c : cases) {
        log.clear();
        // The camera is missing only on the frame of the press. It is back for the drag, so an
        // empty list proves that no target is looked up while the button is held.
        camera->set_isMain(!c.withoutCamera);
        InputScript::PressPointer(mouse, c.press);
        Step();
        // Dragged over the box and released there: it was not pressed, so it hears nothing.
        camera->set_isMain(true);
        InputScript::MovePointer(mouse, onBox);
        Step();
        InputScript::ReleasePointer(mouse);
        Step();
        EXPECT_TRUE(log.empty()) << c.what;
    }
    // The box itself still takes a press.
    InputScript::PressPointer(mouse, onBox);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Box.down"}));
}

TEST_F(MouseEventsTest, TheNearestEnabledColliderTakesThePressAndOnlyEnabledHandlersHearIt) {
    MouseRecorder* front = MakeBox("Front", Vector3(0, 0, 10));
    MakeBox("Back", Vector3(0, 0, 20));
    // A second recorder on the same object. If the disabled one were called, "Front.down" would
    // appear twice.
    auto* off = front->gameObject().AddComponent<MouseRecorder>();
    off->log = &log;
    off->set_enabled(false);
    const Vector2 at = ScreenPointOf(front);
    InputScript::PressPointer(mouse, at);
    // Queued together, the release lands one frame after the press. Two steps therefore cover
    // both, with no drag in between.
    InputScript::ReleasePointer(mouse);
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.down", "Front.up"}));

    // With the front collider off, the ray reaches the one behind.
    log.clear();
    front->GetComponent<BoxCollider>()->set_enabled(false);
    InputScript::PressPointer(mouse, at);
    InputScript::ReleasePointer(mouse);
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Back.down", "Back.up"}));
}

TEST_F(MouseEventsTest, AFingerDrivesTheMessagesLikeTheMouse) {
    MouseRecorder* box = MakeBox("Box", Vector3(0, 0, 10));
    InputScript::PressPointer(0, ScreenPointOf(box));
    Step();
    // Far from the box, yet the drag still goes to it, because the press decided the target.
    InputScript::MovePointer(0, Vector2(5, 5));
    Step();
    InputScript::ReleasePointer(0);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Box.down", "Box.drag", "Box.up"}));
}

TEST_F(MouseEventsTest, ThePressedObjectDestroyedDuringTheDragHearsNoMore) {
    MouseRecorder* box = MakeBox("Box", Vector3(0, 0, 10));
    InputScript::PressPointer(mouse, ScreenPointOf(box));
    Step();
    // The button is still held on the next frame, but the kept reference now gives null, so
    // neither a drag nor the release is sent.
    Destroy(&box->gameObject());
    Step();
    InputScript::ReleasePointer(mouse);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Box.down"}));
    EXPECT_EQ(MouseEvents::pressedObject(), nullptr);
}

// A screen control over a collider has its press first; the collider behind still hears the press.
TEST_F(MouseEventsTest, AScreenControlOverAColliderGetsThePressFirstAndDoesNotShieldIt) {
    // Needed for the control's OnPointerDown; the collider messages work without an event system,
    // as the other tests show.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* control = GameObject::Create("Control", canvas);
    auto* rect = RectTransform::Ensure(*control);
    // Anchors at opposite corners with no added size make the control fill the canvas, so it
    // covers the box wherever that is projected.
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    control->AddComponent<Image>();
    control->AddComponent<PressRecorder>()->log = &log;
    MouseRecorder* box = MakeBox("Box", Vector3(0, 0, 10));

    InputScript::PressPointer(mouse, ScreenPointOf(box));
    Step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // The order comes from the input hook, which runs the event system before
    // MouseEvents::Process.
    EXPECT_EQ(log, (std::vector<std::string>{"Control.pointerDown", "Box.down"}));
}

}  // namespace
}  // namespace engine
