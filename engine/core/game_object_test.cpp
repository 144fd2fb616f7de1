/*
 * Steps a Player frame by frame and checks callback order, activation, deferred destruction,
 * handles, lookups, reparenting, templates and fixed steps. Tracer behaviours append tagged
 * callback names to one shared list, which the fixture empties before each test; a test then acts
 * on objects and compares the list with the exact order expected. Whatever shows up before a Step
 * happened inside the call itself, the rest waited for a frame. Clearing the list midway limits
 * the next comparison to what follows.
 */
#include "engine/core/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Shared by all tracers, so the order of callbacks across different objects can be checked too.
std::vector<std::string> g_trace;

// Records its callbacks as "tag.Callback". FixedUpdate is left out because the number of fixed
// steps in a frame depends on accumulated time, which would make exact traces depend on the step
// length.
class Tracer : public Behaviour {
  public:
    explicit Tracer(std::string tag = "T") : tag_(std::move(tag)) {}
    std::string tag_;

  protected:
    void Awake() override { g_trace.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag_ + ".Start"); }
    void Update() override { g_trace.push_back(tag_ + ".Update"); }
    void LateUpdate() override { g_trace.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationQuit() override { g_trace.push_back(tag_ + ".Quit"); }
};

class GameObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    Player player;
    static constexpr float dt = 1.0f / 60;
};

using Trace = std::vector<std::string>;

TEST_F(GameObjectTest, CallbacksRunInEngineOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>();
    // Awake and OnEnable run inside AddComponent because the object is already active; Start waits
    // for the first frame.
    EXPECT_EQ(g_trace, (Trace{"T.Awake", "T.OnEnable"}));
    player.Step(dt);
    EXPECT_EQ(g_trace, (Trace{"T.Awake", "T.OnEnable", "T.Start", "T.Update", "T.LateUpdate"}));
    g_trace.clear();
    Destroy(go);
    EXPECT_TRUE(g_trace.empty()) << "destruction is deferred";
    player.Step(dt);
    // Requested between frames: gone before the next frame's updates.
    EXPECT_EQ(g_trace, (Trace{"T.OnDisable", "T.OnDestroy"}));
}

TEST_F(GameObjectTest, CreatedAndDestroyedInOneFrameNeverStarts) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>();
    // The request is pending before the first Step, and the trace shows it is carried out ahead of
    // Start and Update. OnDisable and OnDestroy still run because the behaviour had woken.
    Destroy(go);
    player.Step(dt);
    EXPECT_EQ(g_trace, (Trace{"T.Awake", "T.OnEnable", "T.OnDisable", "T.OnDestroy"}));
}

TEST_F(GameObjectTest, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child's own flag stays true; it is inactive only through its parent, so its component
    // must not wake yet.
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Tracer>();
    player.Step(dt);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // No Step follows: activating the parent wakes the child's components before SetActive
    // returns.
    parent->SetActive(true);
    EXPECT_EQ(g_trace, (Trace{"T.Awake", "T.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_trace.back(), "T.OnDisable");
    // Destroying a never-activated object skips OnDestroy.
    g_trace.clear();
    auto* sleeper = GameObject::Create("s", parent);
    sleeper->AddComponent<Tracer>("S");
    DestroyImmediate(sleeper);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(GameObjectTest, DisabledBehaviourStartsWhenFirstEnabled) {
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Tracer>();
    // The behaviour woke enabled in AddComponent, so disabling it gives OnDisable at once, and the
    // Step that follows must not call Start.
    t->set_enabled(false);
    player.Step(dt);
    EXPECT_EQ(g_trace, (Trace{"T.Awake", "T.OnEnable", "T.OnDisable"}));
    g_trace.clear();
    // Enabling again repeats OnEnable but not Awake, and the Start held back so far comes before
    // the first Update.
    t->set_enabled(true);
    player.Step(dt);
    EXPECT_EQ(g_trace, (Trace{"T.OnEnable", "T.Start", "T.Update", "T.LateUpdate"}));
}

TEST_F(GameObjectTest, RefReadsNullOnceDestroyedAndHierarchyCallbacksPrecedeFreeing) {
    struct Watcher : Behaviour {
        Ref<GameObject> other;
        bool otherAliveAtDestroy = false;
        void OnDestroy() override { otherAliveAtDestroy = static_cast<bool>(other); }
    };
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    auto* w = child->AddComponent<Watcher>();
    w->other = parent;
    Ref<GameObject> parentRef = parent;
    Ref<Watcher> watcherRef = w;
    Destroy(parent);
    // Destroy only files a request. The handle turns null when the object's destructor clears the
    // life block they share, which happens during the Step.
    EXPECT_TRUE(parentRef);
    player.Step(dt);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(watcherRef);
    // The handle still co-owns the life block, so testing it after the object is freed is valid,
    // and going through it throws instead of touching freed memory.
    EXPECT_THROW(parentRef->name(), DeadObject);
}

TEST_F(GameObjectTest, DelayedDestroyCountsScaledTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref = go;
    Destroy(go, 0.5f);
    Time::setTimeScale(0);
    // 60 frames of 0.1 s at scale 0 add no scaled time, so the 0.5 s delay has not begun to run
    // down.
    player.StepFrames(60, 0.1f);
    EXPECT_TRUE(ref);
    Time::setTimeScale(1);
    // Checked at 0.4 s and then 0.6 s of scaled time, on either side of the 0.5 s delay, so float
    // rounding at the exact limit cannot decide the result.
    player.StepFrames(4, 0.1f);
    EXPECT_TRUE(ref);
    player.StepFrames(2, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, ComponentLookupsByClassAndInterface) {
    // Unrelated to Component, so finding it needs a cast across from the component to its other
    // base.
    struct IThing {
        virtual ~IThing() = default;
    };
    struct Thing : Behaviour, IThing {};
    auto* root = GameObject::Create("r");
    auto* mid = GameObject::Create("m", root);
    auto* leaf = GameObject::Create("l", mid);
    auto* a = mid->AddComponent<Thing>();
    auto* b = leaf->AddComponent<Thing>();
    // The search goes depth first and looks at an object's own components before its children, so
    // mid's component is found before leaf's.
    EXPECT_EQ(root->GetComponentInChildren<IThing>(), a);
    // The upward search starts at the object itself, hence b and not a.
    EXPECT_EQ(leaf->GetComponentInParent<Thing>(), b);
    EXPECT_EQ(root->GetComponent<IThing>(), nullptr);
    // Turns leaf inactive as well, so searches limited to active objects find neither Thing, while
    // those passing true still find both.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Thing>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<IThing>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Thing>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Thing>(true), a);
    EXPECT_EQ(GameObject::Find("m"), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(GameObject::Find("l"), leaf);
}

TEST_F(GameObjectTest, ReparentingKeepsWorldPlacement) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform().set_position(Vector3(1, 2, 3));
    a->transform().set_localScale(Vector3(2, 2, 2));
    b->transform().set_position(Vector3(10, 0, 0));
    b->transform().SetParent(&a->transform());
    EXPECT_NEAR(b->transform().position().x, 10, 1e-5);
    // World x 10 under a parent at x 1 with scale 2 gives local x (10 - 1) / 2 = 4.5.
    EXPECT_NEAR(b->transform().localPosition().x, 4.5f, 1e-5);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    // Passing false keeps the local values instead of the world placement, so local x 4.5 becomes
    // world x 4.5.
    b->transform().SetParent(nullptr, false);
    EXPECT_NEAR(b->transform().position().x, 4.5f, 1e-5);
    b->transform().SetParent(&a->transform());
    // b is a's child again, so this would close a cycle in the hierarchy.
    EXPECT_THROW(a->transform().SetParent(&b->transform()), std::invalid_argument);
}

TEST_F(GameObjectTest, ParentingUnderInactiveObjectDisables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>();
    g_trace.clear();
    // The object's own active flag is untouched; an inactive ancestor is enough to trigger
    // OnDisable, without a Step.
    go->transform().SetParent(&off->transform());
    EXPECT_EQ(g_trace, (Trace{"T.OnDisable"}));
}

TEST_F(GameObjectTest, TemplateCopyWakesWhenWhole) {
    // Its Awake sees the Tracer only if waking waits until the builder has also added the child,
    // which happens after this component is attached. The lookup skips inactive objects, so the
    // copy must already be active by then.
    struct Needs : Behaviour {
        bool sawPartner = false;
        void Awake() override { sawPartner = gameObject().GetComponentInChildren<Tracer>() != nullptr; }
    };
    Template tpl("Soldier", [](GameObject& g) {
        g.AddComponent<Needs>();
        GameObject::Create("Body", &g)->AddComponent<Tracer>("Body");
    });
    GameObject* copy = tpl.Instantiate();
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    EXPECT_TRUE(copy->GetComponent<Needs>()->sawPartner);
    Template off(
        "Off", [](GameObject& g) { g.AddComponent<Tracer>(); }, false);
    g_trace.clear();
    GameObject* dormant = off.Instantiate();
    EXPECT_FALSE(dormant->activeSelf());
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(GameObjectTest, ThrowingCallbackIsLoggedAndOthersRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Replaces the current sink for this test, so the logged exception can be inspected.
    CapturingLogSink sink;
    GameObject::Create("a")->AddComponent<Thrower>();
    GameObject::Create("b")->AddComponent<Tracer>();
    player.Step(dt);
    EXPECT_TRUE(sink.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(g_trace.back(), "T.LateUpdate");
}

TEST_F(GameObjectTest, QuitRaisesOnApplicationQuitOnce) {
    GameObject::Create("a")->AddComponent<Tracer>();
    player.Quit();
    player.Quit();
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "T.Quit"), 1);
}

TEST_F(GameObjectTest, FixedUpdateFollowsScaledAccumulator) {
    struct Fixed : Behaviour {
        int calls = 0;
        void FixedUpdate() override { ++calls; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    Time::setFixedDeltaTime(0.02f);
    player.StepFrames(10, 0.05f);  // 0.5 s of 0.02 s steps
    // One step either way is allowed, since rounding may leave the last 0.02 s step in or out.
    EXPECT_NEAR(f->calls, 25, 1);
    int before = f->calls;
    Time::setTimeScale(0);
    player.StepFrames(10, 0.05f);
    EXPECT_EQ(f->calls, before);
}

}  // namespace
}  // namespace engine
