/*
 * Drives lifecycle components through the engine's calls and the pool's, then compares the order
 * of steps and announcements with exact expected lists. A Probe writes its steps and a
 * ProbeWatcher writes what the registry announces into one shared trace, so a step that runs on
 * the wrong side of its announcement shows up as a different list. The fixture owns the Player,
 * registers the types, adds the watcher and clears the trace last. Frames pass when a test calls
 * player.Step, and a deferred engine::Destroy is followed by such a step before its effects are
 * checked.
 */
#include "frameworks/lifetime/lifetime_behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"

namespace {

using namespace Tovarin::LifetimeManagement;

constexpr float kFrame = 1.0f / 60;

// Static, so lines outlive a test; the fixture's constructor clears them before each test body
// runs.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Probe : public LifetimeBehaviour {
  public:
    // Set after AddComponent, which is early enough: on an active object that call has run
    // Construct, while Initialize waits for the first frame.
    bool throwOnInitialize = false;
    bool throwOnDispose = false;

  protected:
    void Construct() override {
        LifetimeBehaviour::Construct();
        Trace().push_back("Construct");
    }
    void Initialize() override {
        LifetimeBehaviour::Initialize();
        // Thrown before the trace line is written, so a failed Initialize leaves no entry.
        if (throwOnInitialize) throw std::runtime_error("initialize failed");
        std::string line = "Initialize";
        // The suffixes appear when the object is marked or findable too early. A plain
        // "Initialize" in an expected list therefore also proves that the step ran before the
        // announcement.
        if (IsLifetimeInitialized()) line += " while initialized";
        if (Lifetime::GetCached<Probe>() == this) line += " while found";
        Trace().push_back(line);
    }
    void Dispose() override {
        LifetimeBehaviour::Dispose();
        if (throwOnDispose) throw std::runtime_error("dispose failed");
        // The plain line requires the flag to be still set, because FireDisposedEvent clears it
        // after Dispose returns.
        Trace().push_back(IsLifetimeInitialized() ? "Dispose" : "Dispose while not initialized");
    }
    void Destroy() override {
        LifetimeBehaviour::Destroy();
        Trace().push_back("Destroy");
    }
};

class ProbeWatcher : public ILifetimePerceiver<Probe> {
  public:
    void OnInitialized(Probe* probe) override { Trace().push_back("announced " + probe->name()); }
    void OnDisposed(Probe* probe) override { Trace().push_back("announced gone " + probe->name()); }
};

// A lifecycle component perceiving other components.
class ProbeCounter : public LifetimeBehaviour, public ILifetimePerceiver<Probe> {
  public:
    void OnInitialized(Probe* probe) override { Trace().push_back("counter saw " + probe->name()); }
    void OnDisposed(Probe* probe) override { Trace().push_back("counter lost " + probe->name()); }
};

class LifetimeBehaviourTest : public ::testing::Test {
  protected:
    LifetimeBehaviourTest() {
        // Types come before the watcher: AddPerceiver looks up the node of Probe, and a type
        // without a node throws std::out_of_range.
        RegisterLifetimeTypes();
        Lifetime::RegisterType<Probe, LifetimeBehaviour>();
        Lifetime::RegisterType<ProbeCounter, LifetimeBehaviour, ILifetimePerceiver<Probe>>();
        Lifetime::AddPerceiver(&watcher);
        Trace().clear();
    }
    // Runs before the members are destroyed, so the watcher is taken out while both it and the
    // player still exist.
    ~LifetimeBehaviourTest() override { Lifetime::RemovePerceiver(&watcher); }

    engine::Player player;
    ProbeWatcher watcher;
};

enum class Entry { Create, CreateInactive, Step, ForceConstruct, Pick, Release, Destroy };

struct EntryCase {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> trace;
};

// Each case replays its entries on a fresh object and compares the whole trace, so a repeated step
// fails as surely as a missing one. In "started and picked in the same frame", Pick initializes
// first and the later Start finds the flag set, which leaves a single "Initialize".
TEST_F(LifetimeBehaviourTest, EntriesRunTheStepsThenAnnounce) {
    const std::vector<EntryCase> cases = {
        {"scene object: created, first frame, destroyed",
         {Entry::Create, Entry::Step, Entry::Destroy, Entry::Step},
         {"Construct", "Initialize", "announced p", "Dispose", "announced gone p", "Destroy"}},
        {"created: constructed at once", {Entry::Create, Entry::ForceConstruct}, {"Construct"}},
        {"pooled copy handed out twice",
         {Entry::CreateInactive, Entry::ForceConstruct, Entry::Pick, Entry::Release, Entry::Pick},
         {"Construct", "Initialize", "announced p", "Dispose", "announced gone p", "Initialize",
          "announced p"}},
        {"started and picked in the same frame",
         {Entry::Create, Entry::Pick, Entry::Step, Entry::Step},
         {"Construct", "Initialize", "announced p"}},
        {"picked before any construction",
         {Entry::CreateInactive, Entry::Pick},
         {"Construct", "Initialize", "announced p"}},
        {"released when not initialized",
         {Entry::CreateInactive, Entry::ForceConstruct, Entry::Release},
         {"Construct"}},
        {"released, then destroyed",
         {Entry::Create, Entry::Step, Entry::Release, Entry::Destroy, Entry::Step},
         {"Construct", "Initialize", "announced p", "Dispose", "announced gone p", "Destroy"}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Trace().clear();
        engine::Ref<engine::GameObject> object;
        engine::Ref<Probe> probe;
        for (Entry entry : c.entries) {
            switch (entry) {
                case Entry::Create:
                case Entry::CreateInactive:
                    object = engine::GameObject::Create("p");
                    // Deactivated before the component is added, so Awake does not run and
                    // construction is left to ForceConstruct or Pick.
                    if (entry == Entry::CreateInactive) object->SetActive(false);
                    probe = object->AddComponent<Probe>();
                    break;
                case Entry::Step:
                    player.Step(kFrame);
                    break;
                case Entry::ForceConstruct:
                    probe->ForceConstruct();
                    break;
                case Entry::Pick:
                    probe->Pick();
                    break;
                case Entry::Release:
                    probe->Release();
                    break;
                case Entry::Destroy:
                    engine::Destroy(object.get());
                    break;
            }
        }
        EXPECT_EQ(Trace(), c.trace);
        // Cleanup after the comparison. A probe picked on an inactive object gets no OnDestroy, so
        // without this Release it would be freed while still announced. The lines written here are
        // cleared by the next case.
        if (probe) probe->Release();
        if (object) engine::DestroyImmediate(object.get());
    }
}

TEST_F(LifetimeBehaviourTest, AComponentCreatedAndDestroyedInOneFrameAnnouncesOnlyItsDestruction) {
    engine::Ref<Probe> probe;
    int hook = player.AddHook(engine::FramePhase::AfterUpdate, [&] {
        // The hook runs in both steps but must create one object. The id is tested because the Ref
        // itself turns false once its object is gone, which would let a second object be made.
        if (probe.id() != 0) return;
        engine::GameObject* object = engine::GameObject::Create("brief");
        probe = object->AddComponent<Probe>();
        Lifetime::AddInstanceDisposedCallback<Probe>(probe.get(),
                                                     [](Probe*) { Trace().push_back("disposed"); });
        engine::Destroy(object);
    });
    player.Step(kFrame);
    player.Step(kFrame);
    // The hook captures the local probe by reference, so it is removed before that variable goes
    // out of scope.
    player.RemoveHook(hook);

    EXPECT_FALSE(probe);
    // Start never ran, so OnDestroy finds the object not initialized and skips Dispose and the
    // disposal announcement; the instance callback stays silent.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Construct", "Destroy"}));
    // Its destruction was announced: the registry dropped what named it.
    EXPECT_EQ(Lifetime::GetTree<Probe>()->InstanceRegistrationCount(), 0u);
}

TEST_F(LifetimeBehaviourTest, InitializeRunsBeforeTheObjectCanBeFound) {
    Probe* probe = engine::GameObject::Create("p")->AddComponent<Probe>();
    EXPECT_EQ(Lifetime::GetCached<Probe>(), nullptr);
    player.Step(kFrame);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Construct", "Initialize", "announced p"}));
    EXPECT_EQ(Lifetime::GetCached<Probe>(), probe);
    EXPECT_TRUE(probe->IsLifetimeInitialized());
}

// The exception leaves InitializeIfNeeded before FireInitializedEvent, so the object is neither
// marked nor announced.
TEST_F(LifetimeBehaviourTest, AFailingInitializeLeavesTheObjectUnannounced) {
    engine::CapturingLogSink sink;
    Probe* probe = engine::GameObject::Create("p")->AddComponent<Probe>();
    probe->throwOnInitialize = true;
    player.Step(kFrame);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (std::vector<std::string>{"initialize failed"}));
    EXPECT_FALSE(probe->IsLifetimeInitialized());
    EXPECT_EQ(Lifetime::GetCached<Probe>(), nullptr);

    probe->throwOnInitialize = false;
    // The flag is still false, so Pick runs Initialize again; Construct is not repeated.
    probe->Pick();
    EXPECT_EQ(Lifetime::GetCached<Probe>(), probe);
}

TEST_F(LifetimeBehaviourTest, AFailingDisposeOnDestructionStillTakesTheObjectOutOfTheRegistry) {
    engine::CapturingLogSink sink;
    engine::GameObject* object = engine::GameObject::Create("p");
    Probe* probe = object->AddComponent<Probe>();
    player.Step(kFrame);
    Lifetime::AddInstanceDisposedCallback<Probe>(probe,
                                                 [](Probe*) { Trace().push_back("instance disposed"); });
    probe->throwOnDispose = true;
    Trace().clear();

    engine::Destroy(object);
    player.Step(kFrame);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (std::vector<std::string>{"dispose failed"}));
    // "Dispose" is absent because the probe throws before tracing it. OnDestroy logs the failure
    // and still announces the disposal, to the type's perceiver first and the instance callback
    // second, then runs Destroy.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"announced gone p", "instance disposed", "Destroy"}));
    EXPECT_EQ(Lifetime::GetCached<Probe>(), nullptr);
    EXPECT_EQ(Lifetime::GetList<Probe>()->Count(), 0);
    EXPECT_EQ(Lifetime::GetTree<Probe>()->InstanceRegistrationCount(), 0u);
}

TEST_F(LifetimeBehaviourTest, ALifecycleComponentPerceivesWhileItIsInitialized) {
    engine::GameObject* first = engine::GameObject::Create("first");
    first->AddComponent<Probe>();
    player.Step(kFrame);
    engine::GameObject* counterObject = engine::GameObject::Create("counter");
    counterObject->AddComponent<ProbeCounter>();
    player.Step(kFrame);
    engine::GameObject* second = engine::GameObject::Create("second");
    second->AddComponent<Probe>();
    player.Step(kFrame);
    engine::Destroy(first);
    player.Step(kFrame);
    engine::Destroy(counterObject);
    player.Step(kFrame);

    // The watcher writes to the same trace, so only lines starting with "counter" are kept.
    std::vector<std::string> counter;
    for (const std::string& line : Trace())
        if (line.rfind("counter", 0) == 0) counter.push_back(line);
    // The counter hears of "first", which was live before it, and on its own destruction loses
    // "second", which is still alive.
    EXPECT_EQ(counter, (std::vector<std::string>{"counter saw first", "counter saw second",
                                                 "counter lost first", "counter lost second"}));
    EXPECT_EQ(Lifetime::GetTree<Probe>()->PerceiverCount(), 1u);  // only the watcher is left
}

TEST_F(LifetimeBehaviourTest, AComponentFreedWithoutItsDestructionCallIsDroppedFromTheRegistry) {
    engine::CapturingLogSink sink;
    engine::GameObject* object = engine::GameObject::Create("never woke");
    object->SetActive(false);
    Probe* probe = object->AddComponent<Probe>();
    probe->Pick();
    Lifetime::AddInstanceDisposedCallback<Probe>(probe,
                                                 [](Probe*) { Trace().push_back("instance disposed"); });
    // Stops the test here on failure, since the later checks for an empty registry would prove
    // nothing if the probe had never been in it.
    ASSERT_EQ(Lifetime::GetCached<Probe>(), probe);
    Trace().clear();

    engine::Destroy(object);
    player.Step(kFrame);
    EXPECT_TRUE(Trace().empty());  // no listener hears of a half-destroyed object
    EXPECT_EQ(Lifetime::GetCached<Probe>(), nullptr);
    EXPECT_EQ(Lifetime::GetTree<Probe>()->InstanceRegistrationCount(), 0u);
    // The destructor logs the type recorded at the announcement; typeid(*this) there would name
    // LifetimeBehaviour instead of Probe.
    EXPECT_EQ(
        sink.Texts(engine::LogLevel::Error),
        (std::vector<std::string>{
            "(anonymous namespace)::Probe was freed while initialized, without being destroyed; dropped "
            "from the registry"}));
}

TEST_F(LifetimeBehaviourTest, ShuttingDownWithLiveComponentsAnnouncesNothing) {
    engine::GameObject::Create("p")->AddComponent<Probe>();
    player.Step(kFrame);
    Trace().clear();
    player.Quit();
    EXPECT_FALSE(Lifetime::IsRunning());
    engine::DestroyImmediate(engine::GameObject::Find("p"));
    // The steps still run after quitting, but the registry ignores the announcements, so there is
    // no "announced gone p".
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Dispose", "Destroy"}));
}

}  // namespace
