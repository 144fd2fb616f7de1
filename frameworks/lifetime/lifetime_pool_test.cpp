/*
 * Exercises the object pool through its static functions, with a player stepped by hand in frames
 * of a quarter second. The templates built here carry a counting probe on the root and another on
 * an inactive child, so a test can see how often a copy was constructed, initialized and disposed.
 * Code that must run during a frame goes through a driver object: it runs in Update, and the
 * pool's after-frame step follows before the step returns. Background growth advances with the
 * same frames, so a copy count taken after stepping includes the copies added meanwhile.
 */
#include "frameworks/lifetime/lifetime_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/lifetime/register_lifetime_types.h"

namespace {

using namespace Tovarin::LifetimeManagement;

constexpr float kFrame = 0.25f;  // exact in binary, so delays end on known frames

// Counts the lifecycle calls it receives. The overrides call the base class first, so a counter
// rises only after the base's part has returned.
class PoolProbe : public LifetimeBehaviour {
  public:
    int constructs = 0;
    int initializes = 0;
    int disposes = 0;
    int configured = 0;
    // Starts at -1 so that a probe that was never initialized differs from one initialized while
    // configured was still 0.
    int seenAtInitialize = -1;
    long initializedFrame = -1;
    // Not cleared after use: while it is set, each initialization of this probe gives the object
    // back again.
    engine::GameObject* giveBackOnInitialize = nullptr;

  protected:
    void Construct() override {
        LifetimeBehaviour::Construct();
        ++constructs;
    }
    void Initialize() override {
        LifetimeBehaviour::Initialize();
        ++initializes;
        // Keeps what the caller had set by this moment; a value assigned after the hand-out can
        // show up here only if the pick came later.
        seenAtInitialize = configured;
        initializedFrame = engine::Time::frameCount();
        // For a copy from the pool this runs inside the pool's walk over its queued picks, so the
        // give-back touches the queue while it is being walked.
        if (giveBackOnInitialize) LifetimePool::RestoreInstance(giveBackOnInitialize);
    }
    void Dispose() override {
        LifetimeBehaviour::Dispose();
        ++disposes;
    }
};

// Runs a piece of test code inside the next frame's Update.
class Driver : public engine::Behaviour {
  public:
    std::function<void()> onUpdate;

  protected:
    void Update() override {
        if (!onUpdate) return;
        // Taken out and cleared before it runs, so the code runs once and may itself store code
        // for a later frame. The explicit null is needed because a moved-from std::function is
        // left in an unspecified state.
        auto run = std::move(onUpdate);
        onUpdate = nullptr;
        run();
    }
};

// Makes a separate template on each call, even for a name already used. The builder's position is
// away from the origin, so a copy that lost its placement is noticed.
engine::Template MakeTemplate(const std::string& name) {
    return engine::Template(name, [](engine::GameObject& object) {
        object.AddComponent<PoolProbe>();
        object.transform().set_position({1, 2, 3});
        engine::GameObject* child = engine::GameObject::Create("Child", &object.transform());
        // Switched off before the probe is added, so the probe is never on an active object while
        // the copy is built. The pool must reach it by walking the descendants, inactive ones
        // included.
        child->SetActive(false);
        child->AddComponent<PoolProbe>();
    });
}

PoolProbe* ChildProbe(engine::GameObject* copy) {
    return copy->GetChild(0)->GetComponent<PoolProbe>();
}

class LifetimePoolTest : public ::testing::Test {
  protected:
    LifetimePoolTest() {
        // The fixture is constructed anew for each test, so these registrations repeat within one
        // process. They come before the first use of the registry, because a new type can't be
        // added once its tables are built.
        RegisterLifetimeTypes();
        Lifetime::RegisterType<PoolProbe, LifetimeBehaviour>();
        player = std::make_unique<engine::Player>();
        driver = engine::GameObject::Create("Driver")->AddComponent<Driver>();
    }
    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }
    // Stores the code and steps one frame. The pool's LateUpdate belongs to that same frame, so
    // copies taken in the code have been picked when this returns.
    void InUpdate(std::function<void()> code) {
        driver->onUpdate = std::move(code);
        Step();
    }

    std::unique_ptr<engine::Player> player;
    Driver* driver = nullptr;
    // The initializer runs before the constructor body, so the template exists before the types
    // are registered and before there is a player.
    engine::Template bullet = MakeTemplate("Bullet");
};

TEST_F(LifetimePoolTest, APoolHoldsOneCopyMoreThanItsSizeAndGrowsOneCopyAFrameToItsBound) {
    engine::Template spark = MakeTemplate("Spark");
    LifetimePool::AddPool(bullet, 10);
    LifetimePool::AddPool(spark, 2);
    EXPECT_EQ(LifetimePool::MaxObjects(bullet), 10);
    EXPECT_EQ(LifetimePool::CopyCount(bullet), 11);
    EXPECT_EQ(LifetimePool::WaitingCount(bullet), 11);

    engine::Scene* poolScene = engine::SceneManager::Current().GetSceneByName("Pool");
    ASSERT_NE(poolScene, nullptr);
    // Both pools share this scene, so the loop sees the 11 copies of one and the 3 of the other.
    for (engine::GameObject* copy : poolScene->GetRootGameObjects()) {
        EXPECT_FALSE(copy->activeSelf());
        auto* probe = copy->GetComponent<PoolProbe>();
        EXPECT_EQ(probe->constructs, 1);  // constructed when made, inactive child included
        EXPECT_EQ(ChildProbe(copy)->constructs, 1);
        EXPECT_FALSE(probe->IsLifetimeInitialized());
    }

    // The pools grow in the order they were made, one copy a frame over all of them.
    std::vector<std::int64_t> bullets, sparks;
    // The first pool goes from 11 to 15 copies in four frames, which is its size 10 plus
    // AdditionalObjects. The second stays at 3 until then and gets its first extra copy in frame
    // five.
    for (int frame = 0; frame < 7; ++frame) {
        Step();
        bullets.push_back(LifetimePool::CopyCount(bullet));
        sparks.push_back(LifetimePool::CopyCount(spark));
    }
    EXPECT_EQ(bullets, (std::vector<std::int64_t>{12, 13, 14, 15, 15, 15, 15}));
    EXPECT_EQ(sparks, (std::vector<std::int64_t>{3, 3, 3, 3, 4, 5, 6}));
    // Background copies don't raise the size itself; that takes AddPool or a request that finds
    // nothing waiting.
    EXPECT_EQ(LifetimePool::MaxObjects(bullet), 10);
}

// Checks how a requested count becomes a pool size. No frame is stepped, so there is no background
// growth and the copies are the size plus one.
TEST_F(LifetimePoolTest, PoolSizes) {
    struct Case {
        const char* name;
        int initialSpawnCount;
        std::vector<int> spawnCounts;  // successive AddPool calls
        int maxObjects;
        std::int64_t copies;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"0 uses the initial count", 10, {0}, 10, 11, false},
        {"negative uses the initial count", 3, {-4}, 3, 4, false},
        {"smaller changes nothing", 10, {8, 5}, 8, 9, false},
        {"equal changes nothing", 10, {8, 8}, 8, 9, false},
        {"larger enlarges", 10, {4, 6}, 6, 7, false},
        {"huge is clamped",
         10,
         {std::numeric_limits<int>::max()},
         LifetimePool::MaxPoolSize,
         LifetimePool::MaxPoolSize + 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that a warning is counted for its own case and not for a later
        // one.
        engine::CapturingLogSink sink;
        engine::Template item = MakeTemplate(c.name);
        // The pool object lives on through the cases, so the initial count is set again for each,
        // while the new template gives each case an empty start.
        LifetimePool::Instance()->initialSpawnCount = c.initialSpawnCount;
        for (int spawnCount : c.spawnCounts) LifetimePool::AddPool(item, spawnCount);
        EXPECT_EQ(LifetimePool::MaxObjects(item), c.maxObjects);
        EXPECT_EQ(LifetimePool::CopyCount(item), c.copies);
        EXPECT_EQ(sink.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
    }
}

TEST_F(LifetimePoolTest, APoolIsMadeOnFirstRequestAndKeyedByTheTemplate) {
    engine::Template sameBullet = bullet;  // a copy of the value is the same template
    // Same name but separately made, so it must have no pool: the lookup goes by the template's
    // identity and not by its name.
    engine::Template otherBullet = MakeTemplate("Bullet");
    engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LifetimePool::MaxObjects(sameBullet), 10);
    // The default size 10 gives 11 copies; the one handed out still counts.
    EXPECT_EQ(LifetimePool::CopyCount(sameBullet), 11);
    EXPECT_EQ(LifetimePool::CopyCount(otherBullet), 0);
    EXPECT_NE(engine::GameObject::Find("LifetimePool"), nullptr);
}

// Size 2 means 3 copies, so the first three requests are served from the waiting ones. The fourth
// raises the size to 3 and fills up to 4 copies, the fifth raises it to 4 and fills up to 5.
TEST_F(LifetimePoolTest, HandingOutMoreThanWaitingGrowsAtOnceWithDistinctCopies) {
    LifetimePool::AddPool(bullet, 2);
    std::set<engine::GameObject*> copies;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        copies.insert(copy);
    }
    EXPECT_EQ(copies.size(), 5u);
    EXPECT_EQ(LifetimePool::MaxObjects(bullet), 4);  // two grew it by one each
    EXPECT_EQ(LifetimePool::CopyCount(bullet), 5);
    EXPECT_EQ(LifetimePool::WaitingCount(bullet), 0);
}

TEST_F(LifetimePoolTest, CopiesArePlacedAsAskedOrWhereTheTemplatePlacesThem) {
    LifetimePool::AddPool(bullet, 1);
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // Off the origin, so a builder position applied relative to the parent would be told apart
    // from one kept in world space.
    parent->transform().set_position({10, 0, 0});

    engine::GameObject* first = LifetimePool::GetInstance(bullet, &parent->transform());
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    EXPECT_EQ(first->transform().position(), engine::Vector3(1, 2, 3));
    // Moved away on purpose: the next hand-out must put the copy back where the builder had it.
    first->transform().set_position({7, 7, 7});
    ASSERT_TRUE(LifetimePool::RestoreInstance(first));
    // Giving back must also detach the copy, or it would hide and die with a parent the pool has
    // no hold on.
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(first->scene().name(), "Pool");

    // Last in, first out: the same copy comes back, placed afresh.
    engine::GameObject* again = LifetimePool::GetInstance(bullet, &parent->transform());
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->transform().position(), engine::Vector3(1, 2, 3));
    LifetimePool::RestoreInstance(again);

    // This overload takes no parent, so the copy becomes a root, and the position asked for
    // replaces the builder's.
    PoolProbe* probe =
        LifetimePool::GetInstance<PoolProbe>(bullet, engine::Vector3(4, 5, 6), engine::Quaternion::identity);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->transform().parent(), nullptr);
    EXPECT_EQ(probe->transform().position(), engine::Vector3(4, 5, 6));
    EXPECT_TRUE(LifetimePool::RestoreInstance(probe));
    EXPECT_FALSE(probe->gameObject().activeSelf());
}

// Callers rely on the gap between hand-out and pick to set a copy up. The value 42 is assigned
// after the hand-out and must be visible when Initialize runs in the same frame.
TEST_F(LifetimePoolTest, PickRunsAfterTheUpdateOfTheFrameItWasHandedOutIn) {
    LifetimePool::AddPool(bullet, 3);
    PoolProbe* probe = nullptr;
    long frame = 0;
    InUpdate([&] {
        probe = LifetimePool::GetInstance<PoolProbe>(bullet, nullptr);
        EXPECT_FALSE(probe->IsLifetimeInitialized());
        probe->configured = 42;  // set up by the caller right after taking it
        frame = engine::Time::frameCount();
    });
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->initializes, 1);
    EXPECT_EQ(probe->seenAtInitialize, 42);
    EXPECT_EQ(probe->initializedFrame, frame);
    EXPECT_EQ(ChildProbe(&probe->gameObject())->initializes, 1);  // inactive descendants too
    EXPECT_NE(Lifetime::GetCached<PoolProbe>(), nullptr);

    // Two more frames give the component's own start-up a chance to run; it must not initialize a
    // second time.
    Step(2);
    EXPECT_EQ(probe->initializes, 1);  // its own first frame finds it initialized
    LifetimePool::RestoreInstance(probe);
    EXPECT_EQ(probe->disposes, 1);
}

// Three copies queue two probes each. If the give-back erased the first copy's two entries, the
// later ones would move two places forward under the walk and two of them would be passed over;
// nulling leaves the positions alone.
TEST_F(LifetimePoolTest, TheQueueSkipsNoCopyWhenOneIsGivenBackDuringTheWalk) {
    LifetimePool::AddPool(bullet, 5);
    std::vector<PoolProbe*> probes;
    InUpdate([&] {
        for (int i = 0; i < 3; ++i) probes.push_back(LifetimePool::GetInstance<PoolProbe>(bullet, nullptr));
        // The second one's pick gives back the first, whose entries sit before it in the queue.
        probes[1]->giveBackOnInitialize = &probes[0]->gameObject();
    });
    for (PoolProbe* probe : probes) EXPECT_EQ(probe->initializes, 1);
    EXPECT_EQ(ChildProbe(&probes[2]->gameObject())->initializes, 1);
    // The first copy had been initialized before it was given back, so unlike one returned before
    // its pick it is disposed.
    EXPECT_EQ(probes[0]->disposes, 1);
    EXPECT_FALSE(probes[0]->gameObject().activeSelf());
}

TEST_F(LifetimePoolTest, ACopyGivenBackInTheFrameItWasHandedOutIsNeverInitialized) {
    LifetimePool::AddPool(bullet, 1);
    PoolProbe* probe = nullptr;
    InUpdate([&] {
        probe = LifetimePool::GetInstance<PoolProbe>(bullet, nullptr);
        EXPECT_TRUE(LifetimePool::RestoreInstance(probe));
    });
    // Further frames show that the cancelled pick isn't merely late. They also let the pool grow
    // from 2 copies to its bound of 6.
    Step(3);
    EXPECT_EQ(probe->initializes, 0);
    // Dispose answers an earlier Initialize; as there was none, it must not run either.
    EXPECT_EQ(probe->disposes, 0);
    EXPECT_EQ(ChildProbe(&probe->gameObject())->initializes, 0);

    // Handed out again later (with every other waiting copy), it is picked as usual.
    InUpdate([&] {
        // The waiting count is read once, before the loop. Taking that many empties the pool, so
        // the probe's copy is among them wherever it stands in the waiting list.
        for (std::int64_t n = LifetimePool::WaitingCount(bullet); n > 0; --n)
            LifetimePool::GetInstance(bullet, nullptr);
    });
    EXPECT_TRUE(probe->gameObject().activeSelf());
    EXPECT_EQ(probe->initializes, 1);
}

// At full speed 5 s are 20 frames of 0.25 s: after the twentieth the copy is still out and the
// next one returns it. At half speed a frame counts 0.125 s, so 1 s lasts 8 frames.
TEST_F(LifetimePoolTest, DelayedGiveBacksKeepTheLongerDelayInScaledTime) {
    struct Case {
        const char* name;
        std::vector<float> delays;
        float timeScale;
        int framesStillOut;  // frames of 0.25 s after which the copy is still out; the next one returns it
    };
    const std::vector<Case> cases = {
        {"2 s then 5 s", {2, 5}, 1, 20},
        {"5 s then 2 s", {5, 2}, 1, 20},
        {"half speed", {1}, 0.5f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::setTimeScale(c.timeScale);
        PoolProbe* probe = LifetimePool::GetInstance<PoolProbe>(bullet, nullptr);
        // Lets the pick happen first, so that the later give-back has something to dispose.
        Step();
        // The same copy may serve several cases, so its count is compared with this starting value
        // and not with 0.
        const int disposes = probe->disposes;
        for (float delay : c.delays) LifetimePool::RestoreInstance(&probe->gameObject(), delay);
        Step(c.framesStillOut);
        EXPECT_TRUE(probe->gameObject().activeSelf());
        EXPECT_EQ(probe->disposes, disposes);
        Step();
        EXPECT_FALSE(probe->gameObject().activeSelf());
        EXPECT_EQ(probe->disposes, disposes + 1);
        EXPECT_EQ(probe->gameObject().scene().name(), "Pool");
    }
}

TEST_F(LifetimePoolTest, ADelayedGiveBackWaitsWhileTimeStands) {
    engine::Time::setTimeScale(0);
    engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
    LifetimePool::RestoreInstance(copy, 0.5f);
    // With a time scale of 0 a frame takes nothing off the delay, so the full 0.5 s remain. At
    // normal speed two frames use them up and the third returns the copy.
    Step(100);
    EXPECT_TRUE(copy->activeSelf());
    engine::Time::setTimeScale(1);
    Step(3);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(LifetimePoolTest, AnImmediateGiveBackCancelsThePendingDelayedOne) {
    LifetimePool::AddPool(bullet, 1);
    engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
    LifetimePool::RestoreInstance(copy, 1);
    // Gives back by id, which must drop the pending request too; that request is filed under the
    // same id.
    EXPECT_TRUE(LifetimePool::RestoreInstance(copy->GetInstanceID()));
    // Ignored: the copy is not active any more.
    LifetimePool::RestoreInstance(copy, 0.5f);

    // The rest of the test is meaningful only if this is the very copy that had the pending
    // request, hence the assertion.
    ASSERT_EQ(LifetimePool::GetInstance(bullet, nullptr), copy);
    // Eight frames are 2 s, longer than both delays. A request left behind would take the copy
    // from its new holder.
    Step(8);
    EXPECT_TRUE(copy->activeSelf());
}

TEST_F(LifetimePoolTest, GivingBackWhatThePoolDidNotHandOutWarnsAndHidesIt) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* stranger = engine::GameObject::Create("Stranger", holder);
    auto* probe = stranger->AddComponent<PoolProbe>();
    // One frame lets the component initialize on its own, so the give-back has to dispose it.
    Step();
    ASSERT_TRUE(probe->IsLifetimeInitialized());

    engine::CapturingLogSink sink;
    EXPECT_FALSE(LifetimePool::RestoreInstance(stranger));
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_EQ(probe->disposes, 1);

    engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
    // An id that belongs to no copy: there is no object to hide, and the copy that is out must
    // stay untouched.
    EXPECT_FALSE(LifetimePool::RestoreInstance(copy->GetInstanceID() + 100000));
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(sink.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Cannot find Stranger in pool", "Cannot find object in pool"}));
}

// The duplicate goes away, and its destruction must not end the registered pool or take the pool
// scene along.
TEST_F(LifetimePoolTest, ASecondPoolDestroysItsOwnObject) {
    LifetimePool::AddPool(bullet, 2);
    LifetimePool* registered = LifetimePool::Instance();
    engine::Scene& other = engine::SceneManager::Current().CreateScene("Other");
    engine::SceneManager::Current().SetActiveScene(other);
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second pool");
    second->AddComponent<LifetimePool>();
    Step();

    EXPECT_FALSE(second);
    EXPECT_EQ(LifetimePool::Instance(), registered);
    EXPECT_TRUE(LifetimePool::IsRunning());
    ASSERT_NE(engine::SceneManager::Current().GetSceneByName("Pool"), nullptr);
    // Size 2 made 3 copies, and the single frame stepped here added the fourth.
    EXPECT_EQ(LifetimePool::CopyCount(bullet), 4);  // 3, plus one background copy
    EXPECT_NE(LifetimePool::GetInstance(bullet, nullptr), nullptr);
}

TEST_F(LifetimePoolTest, TemplatesOfTheSceneSettingArePooledWhenThePoolIsCreated) {
    engine::GameObject* object = engine::GameObject::Create("LifetimePool");
    // Awake waits until the object is active. Switching it off before adding the component leaves
    // time to set the templates and the count that Awake then uses: size 4, so 5 copies.
    object->SetActive(false);
    auto* pool = object->AddComponent<LifetimePool>();
    pool->templates = {bullet};
    pool->initialSpawnCount = 4;
    object->SetActive(true);
    EXPECT_EQ(LifetimePool::Instance(), pool);
    EXPECT_EQ(LifetimePool::CopyCount(bullet), 5);
}

TEST_F(LifetimePoolTest, AfterThePoolIsDestroyedNothingIsHandedOut) {
    engine::Ref<engine::GameObject> copy = LifetimePool::GetInstance(bullet, nullptr);
    engine::Destroy(&LifetimePool::Instance()->gameObject());
    // Destruction is carried out during the frame, so its effects are checked after a step.
    Step();
    EXPECT_FALSE(LifetimePool::IsRunning());
    EXPECT_EQ(engine::SceneManager::Current().GetSceneByName("Pool"), nullptr);
    EXPECT_FALSE(copy);  // a root of the pool scene, it went with it

    engine::CapturingLogSink sink;
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    EXPECT_EQ(LifetimePool::GetInstance(bullet, nullptr), nullptr);
    EXPECT_FALSE(LifetimePool::RestoreInstance(stranger));
    // Unlike a running pool, a destroyed one neither hides a foreign object nor warns about it.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(sink.Texts().empty());
    // None of the calls above may have made a new pool in place of the destroyed one.
    EXPECT_EQ(engine::FindObjectOfType<LifetimePool>(), nullptr);
}

TEST_F(LifetimePoolTest, LosingThePoolSceneToASceneLoadDropsItsCopiesAndKeepsWorking) {
    player->scenes().RegisterBuilder("Next", [](engine::Scene&) {});
    LifetimePool::AddPool(bullet, 3);
    engine::Ref<engine::GameObject> waiting = LifetimePool::GetInstance(bullet, nullptr);
    // Returned before the load, so this copy is lost while waiting in the pool scene.
    LifetimePool::RestoreInstance(waiting.get());
    player->scenes().LoadScene("Next");
    EXPECT_FALSE(waiting);

    Step();
    // The 4 old copies are forgotten, and the frame's background step adds one to the empty pool.
    EXPECT_EQ(LifetimePool::CopyCount(bullet), 1);  // lost copies are not counted; growth starts over
    engine::GameObject* copy = LifetimePool::GetInstance(bullet, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(LifetimePool::RestoreInstance(copy));
    // The scene was made again under its old name, so give-backs have a place to go.
    EXPECT_EQ(copy->scene().name(), "Pool");
}

}  // namespace
