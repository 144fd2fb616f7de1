/*
 * Tests the event system by scripting pointer input and stepping a Player frame by frame, so
 * events pass through the real dispatch. The fixture creates one EventSystem and offers helpers
 * that lay out canvases and images in pixels; HitsAt asks for the raycast order directly, without
 * a frame. Scripted input takes effect in the Step that follows it, so a tap needs two. The drag
 * test has Recorder components write to the shared g_log, where the order across objects can be
 * compared as one list.
 */
#include "engine/input/event_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60;

// Shared by all recorders so that the order of events across objects shows; being global, it must
// be emptied before each test, which SetUp does.
std::vector<std::string> g_log;

// Records every pointer event it gets, with the object's name.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
  public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData& e) override {
        Note("begin");
        beginPosition = e.position;
    }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        // Copied because the event system goes on changing its entry and erases it when the finger
        // lifts; the copy keeps dragging and delta as they were during the last drag.
        lastDrag = e;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override {
        Note("drop");
        droppedFrom = e.pointerDrag.get();
    }

    Vector2 beginPosition;
    PointerEventData lastDrag;
    GameObject* droppedFrom = nullptr;

  private:
    void Note(const char* what) { g_log.push_back(gameObject().name() + "." + what); }
};

// The player is a member, so it exists before SetUp creates the EventSystem, whose OnEnable adds
// it to that Player's list. Tests can therefore rely on events being current without a first Step.
class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        Screen::SetResolution(800, 600);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<Canvas>()->set_sortingOrder(sortingOrder);
        g->AddComponent<GraphicRaycaster>();
        return g;
    }
    // An image covering `screen` (its parent must cover the screen from its lower-left corner).
    Image* MakeImage(const std::string& name, GameObject* parent, Rect screen) {
        GameObject* g = GameObject::Create(name, parent);
        auto* r = RectTransform::Ensure(*g);
        // With anchors and pivot at (0, 0), anchoredPosition is the offset from the parent's
        // lower-left corner and sizeDelta the plain size. Rect(100, 100, 80, 40) thus spans x 100
        // to 180 and y 100 to 140.
        r->set_anchorMin({0, 0});
        r->set_anchorMax({0, 0});
        r->set_pivot({0, 0});
        r->set_anchoredPosition(screen.position());
        r->set_sizeDelta(screen.size());
        return g->AddComponent<Image>();
    }
    // Stretches a child over its whole parent.
    GameObject* Fill(const std::string& name, GameObject* parent) {
        GameObject* g = GameObject::Create(name, parent);
        auto* r = RectTransform::Ensure(*g);
        r->set_anchorMin({0, 0});
        r->set_anchorMax({1, 1});
        r->set_sizeDelta({0, 0});
        return g;
    }
    // Calls RaycastAll with a pointer of its own, so no tracked pointer changes and layout edits
    // show up without stepping the player.
    std::vector<std::string> HitsAt(Vector2 p) {
        PointerEventData data(events);
        data.position = p;
        std::vector<RaycastResult> hits;
        events->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    void Tap(Vector2 p) {
        InputScript::PressPointer(0, p);
        player.Step(dt);
        InputScript::ReleasePointer(0);
        player.Step(dt);
    }

    Player player;
    EventSystem* events = nullptr;
};

// All the images cover (120, 120), so only their order is at stake. Top has the higher sorting
// order and wins; within Bottom, second comes after first and its whole subtree, and a child is
// drawn over its parent.
TEST_F(EventSystemTest, HitsAreOrderedBySortingOrderThenDrawingOrder) {
    GameObject* top = MakeCanvas("Top", 1);
    GameObject* bottom = MakeCanvas("Bottom", 0);
    Rect spot(100, 100, 50, 50);
    MakeImage("top.image", top, spot);
    Image* first = MakeImage("first", bottom, spot);
    MakeImage("first.child", Fill("first.holder", &first->gameObject()), Rect(0, 0, 50, 50));
    MakeImage("second", bottom, spot);
    EXPECT_EQ(HitsAt({120, 120}), (std::vector<std::string>{"top.image", "second", "first.child", "first"}));

    // A nested canvas that sorts on its own goes above everything of lower order.
    GameObject* popup = Fill("popup", bottom);
    auto* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->set_overrideSorting(true);
    popupCanvas->set_sortingOrder(5);
    MakeImage("popup.image", popup, spot);
    EXPECT_EQ(HitsAt({120, 120}).front(), "popup.image");
    popupCanvas->set_overrideSorting(false);  // now drawn in hierarchy order within Bottom
    EXPECT_EQ(HitsAt({120, 120}),
              (std::vector<std::string>{"top.image", "popup.image", "second", "first.child", "first"}));
    EXPECT_TRUE(HitsAt({99, 120}).empty());
}

// One change to the scene and the names then expected at the test point, topmost first. arrange is
// a plain function pointer, so its lambdas cannot capture and get the objects as arguments.
struct FilterCase {
    const char* name;
    void (*arrange)(GameObject* canvas, Image* front);
    std::vector<std::string> hits;
};

TEST_F(EventSystemTest, RaycastsRespectTargetsGroupsCanvasesAndRaycasters) {
    const FilterCase cases[] = {
        {"both", [](GameObject*, Image*) {}, {"front", "back"}},
        {"not a raycast target", [](GameObject*, Image* f) { f->raycastTarget = false; }, {"back"}},
        {"disabled image", [](GameObject*, Image* f) { f->set_enabled(false); }, {"back"}},
        {"transparent still hit",
         [](GameObject*, Image* f) { f->set_color(Color::clear); },
         {"front", "back"}},
        {"group lets rays through",
         [](GameObject*, Image* f) { f->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"back"}},
        {"group on the canvas",
         [](GameObject* c, Image*) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {}},
        {"canvas disabled", [](GameObject* c, Image*) { c->GetComponent<Canvas>()->set_enabled(false); }, {}},
        {"raycaster disabled",
         [](GameObject* c, Image*) { c->GetComponent<GraphicRaycaster>()->set_enabled(false); },
         {}},
        {"canvas inactive", [](GameObject* c, Image*) { c->SetActive(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas(std::string("Canvas ") + c.name, 0);
        MakeImage("back", canvas, Rect(0, 0, 200, 200));
        Image* front = MakeImage("front", canvas, Rect(50, 50, 100, 100));
        c.arrange(canvas, front);
        // The point (100, 100) lies in both images: back spans 0 to 200 and front 50 to 150 on
        // each axis.
        EXPECT_EQ(HitsAt({100, 100}), c.hits);
        // Without this the images of earlier cases would stay under the point and add to the hits
        // of later ones.
        DestroyImmediate(canvas);
    }
}

TEST_F(EventSystemTest, ScriptedTapClicksTheButtonOnceThroughItsImage) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* image = MakeImage("Button", canvas, Rect(100, 100, 80, 40));
    auto* button = image->gameObject().AddComponent<Button>();
    MakeImage("Label", &image->gameObject(), Rect(0, 0, 80, 40));  // the hit lands on the child
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });

    InputScript::PressPointer(0, {120, 110});
    player.Step(dt);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_EQ(events->currentSelectedGameObject(), &image->gameObject());
    InputScript::ReleasePointer(0);
    player.Step(dt);
    EXPECT_EQ(clicks, 1);
    player.StepFrames(3, dt);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(0));  // the finger is gone

    // Released off the button: no click. Pressing empty space clears the selection.
    InputScript::PressPointer(0, {120, 110});
    player.Step(dt);
    // The release updates the position first, so its raycast finds nothing at (400, 400); with no
    // click handler there, the press on the button cannot become a click.
    InputScript::ReleasePointer(0, {400, 400});
    player.Step(dt);
    EXPECT_EQ(clicks, 1);
    Tap({400, 400});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    // Not interactable: the press still lands on it (nothing behind gets it), but no click.
    button->set_interactable(false);
    Tap({120, 110});
    EXPECT_EQ(clicks, 1);
    button->set_interactable(true);

    // The right mouse button does not click.
    InputScript::PressPointer(InputScript::rightMouse, {120, 110});
    player.Step(dt);
    InputScript::ReleasePointer(InputScript::rightMouse);
    player.Step(dt);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events->IsPointerOverGameObject());  // the mouse hovers over it
}

// The later sibling Front covers Back completely and takes the first tap. Once its group lets rays
// through, the second tap reaches Back, so each button ends with one click.
TEST_F(EventSystemTest, ClicksPassThroughAGroupThatDoesNotBlock) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* back = MakeImage("Back", canvas, Rect(0, 0, 200, 200));
    auto* backButton = back->gameObject().AddComponent<Button>();
    Image* front = MakeImage("Front", canvas, Rect(0, 0, 200, 200));
    auto* frontButton = front->gameObject().AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backButton->onClick.Add([&] { ++backClicks; });
    frontButton->onClick.Add([&] { ++frontClicks; });
    Tap({10, 10});
    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({10, 10});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemTest, DragReachesHandlersInOrderAfterTheThreshold) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* item = MakeImage("item", canvas, Rect(50, 50, 100, 100));
    auto* dragged = item->gameObject().AddComponent<Recorder>();
    Image* slot = MakeImage("slot", canvas, Rect(300, 50, 100, 100));
    auto* target = slot->gameObject().AddComponent<Recorder>();

    InputScript::PressPointer(2, {100, 100});
    player.Step(dt);
    InputScript::MovePointer(2, {109, 100});  // below the 10 pixel threshold
    player.Step(dt);
    EXPECT_EQ(g_log, (std::vector<std::string>{"item.down", "item.potential"}));
    // Exactly 10 pixels from the press, which is enough: begin and the first drag both come in
    // this frame.
    InputScript::MovePointer(2, {110, 100});
    player.Step(dt);
    player.Step(dt);  // held still: no drag event
    InputScript::MovePointer(2, {200, 120});
    player.Step(dt);
    // The jump to the slot comes with the release, and a released finger gets no ProcessDrag.
    // There are thus two drag events in all, and the last delta is (200, 120) - (110, 100) = (90,
    // 20).
    InputScript::ReleasePointer(2, {350, 100});
    player.Step(dt);
    // No early up appears, since item is both the press and the drag target. On release the order
    // is up, drop on what lies under the finger, then end to the dragged object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"item.down", "item.potential", "item.begin", "item.drag",
                                               "item.drag", "item.up", "slot.drop", "item.end"}));
    EXPECT_EQ(dragged->beginPosition, Vector2(110, 100));
    EXPECT_EQ(dragged->lastDrag.delta, Vector2(90, 20));
    EXPECT_EQ(dragged->lastDrag.pressPosition, Vector2(100, 100));
    EXPECT_EQ(dragged->lastDrag.pointerId, 2);
    EXPECT_TRUE(dragged->lastDrag.dragging);
    EXPECT_EQ(dragged->lastDrag.pointerPressRaycast.gameObject.get(), &item->gameObject());
    EXPECT_EQ(target->droppedFrom, &item->gameObject());

    // A larger threshold holds the drag back longer.
    g_log.clear();
    events->pixelDragThreshold = 50;
    InputScript::PressPointer(2, {100, 100});
    player.Step(dt);
    // A move of 40 pixels stays under 50 (1600 < 2500), so the drag does not begin and the release
    // sends neither drop nor end.
    InputScript::MovePointer(2, {140, 100});
    player.Step(dt);
    InputScript::ReleasePointer(2);
    player.Step(dt);
    EXPECT_EQ(g_log, (std::vector<std::string>{"item.down", "item.potential", "item.up"}));
}

TEST_F(EventSystemTest, ScrollViewTakesTheDragAndTheButtonLosesItsClick) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* view = MakeImage("View", canvas, Rect(100, 100, 200, 200));
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    auto* content = RectTransform::Ensure(*GameObject::Create("Content", &view->gameObject()));
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 600});
    scroll->content = content;
    // Content is 600 high and hangs from the view's top edge at y = 300, so its bottom lies at
    // -300. An item starting 550 above that and 50 high spans y 250 to 300, the top strip of the
    // view.
    Image* item = MakeImage("Item", Fill("Holder", &content->gameObject()), Rect(0, 550, 200, 50));
    auto* button = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    ASSERT_EQ(HitsAt({150, 280}).front(), "Item");
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    InputScript::PressPointer(0, {150, 280});
    player.Step(dt);
    // A move of 15 pixels passes the threshold. The button took the press but the nearest drag
    // handler is the view, so ProcessDrag sends the button pointer-up and makes the press
    // ineligible for a click.
    InputScript::MovePointer(0, {150, 295});
    player.Step(dt);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(button->isPointerDown());                  // the drag took the press away
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));  // the drag starts where it began
    // The content follows from the position where the drag began, not from the press: 315 - 295 =
    // 20, where counting from 280 would give 35.
    InputScript::MovePointer(0, {150, 315});
    player.Step(dt);
    InputScript::ReleasePointer(0);
    player.Step(dt);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 20));

    // The wheel, over the view, moves the content back up by one notch per unit of sensitivity.
    scroll->scrollSensitivity = 5;
    InputScript::MovePointer(InputScript::leftMouse, {150, 200});
    InputScript::Scroll(2);
    player.StepFrames(2, dt);  // the finger's last frame, then the mouse
    // Two units of wheel at sensitivity 5 make 10, taken from the 20 left by the drag.
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 10));
}

// Shares an object with a Button in the test below to show that Execute catches exceptions per
// handler, so one failure does not end the event for the rest.
class Thrower : public Behaviour, public IPointerClickHandler {
  public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("click failed"); }
};

TEST_F(EventSystemTest, AThrowingHandlerIsReportedAndTheOthersStillRun) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* image = MakeImage("Target", canvas, Rect(0, 0, 100, 100));
    image->gameObject().AddComponent<Thrower>();
    auto* button = image->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    CapturingLogSink sink;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sink.Texts(LogLevel::Exception), (std::vector<std::string>{"click failed"}));
}

TEST_F(EventSystemTest, TheMostRecentlyEnabledSystemIsCurrent) {
    EXPECT_EQ(EventSystem::current(), events);
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), second);
    EventSystem::set_current(events);
    EXPECT_EQ(EventSystem::current(), events);
    // Disabling removes it from the list, which leaves second as the last entry.
    events->set_enabled(false);
    EXPECT_EQ(EventSystem::current(), second);
    // Deactivating the object disables its component too, which empties the list, and current()
    // then gives null.
    second->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
}  // namespace engine
