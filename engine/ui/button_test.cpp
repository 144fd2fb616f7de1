/*
 * Checks when a click on a button reaches its listeners, and in which order. The fixture builds a
 * canvas, a panel and a button whose listener counts clicks; the tests call Click() directly, so
 * no pointer events are involved. One test runs a table of setups, each on its own panel and
 * button, so that a blocked state cannot leak into the next case.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

// Its methods are registered by member pointer and instance, the same pair Remove needs to find
// one listener again; a lambda offers no such key.
struct Listener {
    std::vector<std::string>* log;
    void First() { log->push_back("first"); }
    void Second() { log->push_back("second"); }
};

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        panel = GameObject::Create("Panel", canvasObject);
        buttonObject = GameObject::Create("Button", panel);
        button = buttonObject->AddComponent<Button>();
        // Added before any listener of a test, so it also shows that removing another listener
        // leaves this one in place.
        button->onClick.Add([this] { ++clicks; });
    }
    Player player;
    GameObject* canvasObject = nullptr;
    GameObject* panel = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemovedOneByOneOrAll) {
    std::vector<std::string> log;
    Listener l{&log};
    button->onClick.Add<&Listener::First>(&l);
    button->onClick.Add<&Listener::Second>(&l);
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    button->onClick.Remove<&Listener::First>(&l);
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(clicks, 2);

    // Two clicks have been counted so far; the third, after Clear(), must change neither the log
    // nor the counter.
    button->onClick.Clear();
    button->Click();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(clicks, 2);
}

struct BlockCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the case's
    // objects as arguments.
    void (*arrange)(GameObject* panel, GameObject* buttonObject, Button* button);
    bool clicks;
};

TEST_F(ButtonTest, ClickHonoursActivityEnabledInteractableAndCanvasGroups) {
    const BlockCase cases[] = {
        {"plain", [](GameObject*, GameObject*, Button*) {}, true},
        {"object inactive", [](GameObject*, GameObject* b, Button*) { b->SetActive(false); }, false},
        {"parent inactive", [](GameObject* p, GameObject*, Button*) { p->SetActive(false); }, false},
        {"component disabled", [](GameObject*, GameObject*, Button* b) { b->set_enabled(false); }, false},
        {"not interactable", [](GameObject*, GameObject*, Button* b) { b->set_interactable(false); }, false},
        {"group above not interactable",
         [](GameObject* p, GameObject*, Button*) { p->AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"disabled group has no say",
         [](GameObject* p, GameObject*, Button*) {
             // The same blocking flag as in the case before, but on a disabled component, so the
             // click goes through.
             auto* g = p->AddComponent<CanvasGroup>();
             g->interactable = false;
             g->set_enabled(false);
         },
         true},
        {"own group ignores the parent group",
         [](GameObject* p, GameObject* b, Button*) {
             // The button's own group is interactable and cuts off the groups above it, so the
             // panel's flag is not consulted.
             p->AddComponent<CanvasGroup>()->interactable = false;
             b->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button per case, under a fresh panel.
        GameObject* p = GameObject::Create(std::string("Panel ") + c.name, canvasObject);
        GameObject* b = GameObject::Create("Button", p);
        auto* btn = b->AddComponent<Button>();
        int count = 0;
        btn->onClick.Add([&count] { ++count; });
        c.arrange(p, b, btn);
        btn->Click();
        EXPECT_EQ(count, c.clicks ? 1 : 0);
        // Checks the two conditions behind Click() directly, so a count of 0 is tied to them and
        // not to a lost listener.
        EXPECT_EQ(btn->IsInteractable() && btn->IsActive(), c.clicks);
    }
}

TEST_F(ButtonTest, ListenerOfADestroyedObjectIsSkipped) {
    GameObject* other = GameObject::Create("Other");
    auto* otherButton = other->AddComponent<Button>();
    int otherClicks = 0;
    // The second argument ties the listener to otherButton; once that is destroyed the listener is
    // skipped, while the fixture's own still runs.
    button->onClick.Add([&otherClicks] { ++otherClicks; }, otherButton);
    DestroyImmediate(other);
    button->Click();
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
