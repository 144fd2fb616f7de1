/*
 * Runs a game's registered components from one engine behaviour. A registration held per Player
 * names the driver and says whether the game still runs. Static add calls reach the driver through
 * Instance(), which may find or create it, while removals use Registered(), which does not. The
 * engine's callbacks first check that this object is the registered driver, then walk the matching
 * list. Time scale modifiers are kept apart, and their product is written to the engine's time at
 * each add or remove.
 */
#include "frameworks/time/time_manager.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"

namespace Tovarin::TimeManagement {

namespace {

// Longest physics step per frame; a long frame is cut rather than letting bodies tunnel.
constexpr float kMaxPhysicsStep = 0.06666667f;

template <class T, class Call>
void Walk(EngineComponentsList<T>& list, Call call) {
    // The count is re-read at every step on purpose (see the class comment).
    for (int i = 0; i < list.Count(); ++i) {
        T* participant = list[i];
        if (!participant) {
            // Destroyed without unregistering: drop it and look at whoever moved into the slot.
            list.RemoveAtWithReorder(i--);
            // The decrement above and the loop's increment cancel out: with three items and a dead
            // one at 1, item 2 moves to slot 1 and is called next.
            continue;
        }
        try {
            call(*participant);
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        } catch (...) {
            engine::Log::Exception(std::string_view("unknown exception"));
        }
    }
}

}  // namespace

struct TimeManager::Registration {
    bool isRunning = true;
    engine::Ref<TimeManager> instance;
};

TimeManager::Registration* TimeManager::CurrentRegistration() {
    return engine::PerPlayer<Registration>();
}

// A game that has not used its driver yet is running; without a game nothing is.
bool TimeManager::IsRunning() {
    engine::Player* player = engine::Player::Current();
    if (!player) return false;
    // Only looks the registration up, so asking does not create one.
    const Registration* r = player->FindService<Registration>();
    return !r || r->isRunning;
}

TimeManager* TimeManager::Instance() {
    Registration* r = CurrentRegistration();
    if (!r || !r->isRunning) return nullptr;
    if (TimeManager* registered = r->instance.get()) return registered;
    if (auto* found = engine::FindObjectOfType<TimeManager>()) {
        // Makes the found object the driver even if its Awake has not run yet; Awake then finds
        // itself registered and keeps it.
        r->instance = found;
        return found;
    }
    engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();  // Awake registers it
    return r->instance.get();
}

// Also null once the game has quit, so removals during shutdown do nothing.
TimeManager* TimeManager::Registered() {
    engine::Player* player = engine::Player::Current();
    const Registration* r = player ? player->FindService<Registration>() : nullptr;
    return r && r->isRunning ? r->instance.get() : nullptr;
}

// Ignores the running flag, unlike Registered(), so the driver's callbacks keep working after the
// quit notice.
bool TimeManager::IsRegistered() const {
    engine::Player* player = engine::Player::Current();
    const Registration* r = player ? player->FindService<Registration>() : nullptr;
    return r && r->instance.get() == this;
}

// A participant whose instance id is already listed is ignored. Null throws std::invalid_argument
// from the list when there is a driver.
void TimeManager::AddUpdatable(IUpdatable* participant) {
    if (TimeManager* driver = Instance()) driver->updatables.AddUnique(participant);
}

void TimeManager::RemoveUpdatable(IUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->updatables.RemoveSwapBack(participant);
}

void TimeManager::AddLateUpdatable(ILateUpdatable* participant) {
    if (TimeManager* driver = Instance()) driver->lateUpdatables.AddUnique(participant);
}

void TimeManager::RemoveLateUpdatable(ILateUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->lateUpdatables.RemoveSwapBack(participant);
}

void TimeManager::AddFixedUpdatable(IFixedUpdatable* participant) {
    if (TimeManager* driver = Instance()) driver->fixedUpdatables.AddUnique(participant);
}

void TimeManager::RemoveFixedUpdatable(IFixedUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->fixedUpdatables.RemoveSwapBack(participant);
}

void TimeManager::AddTimeScaleModifier(ITimeScaleModifier* modifier) {
    if (!modifier) return;
    TimeManager* driver = Instance();
    if (!driver) return;
    std::shared_ptr<engine::ObjectLife> life;
    // The life record is taken while the modifier still exists; later it is the only way to tell
    // that the object is gone without touching the pointer.
    if (auto* object = dynamic_cast<const engine::Object*>(modifier)) life = object->life();
    driver->modifiers.push_back(Modifier{modifier, std::move(life)});
    driver->UpdateTimeScale();
}

void TimeManager::RemoveTimeScaleModifier(ITimeScaleModifier* modifier) {
    TimeManager* driver = Registered();
    if (!driver) return;
    auto& list = driver->modifiers;
    // Matches by address, where the participant lists match by instance id.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Modifier& m) { return m.modifier == modifier; });
    if (it != list.end()) list.erase(it);
    // Runs even when nothing matched, which also drops destroyed modifiers and rereads the
    // remaining factors.
    driver->UpdateTimeScale();
}

void TimeManager::UpdateTimeScale() {
    // A destroyed modifier cannot be asked for its factor any more; it leaves the product.
    std::erase_if(modifiers, [](const Modifier& m) { return m.life && !m.life->object; });
    // Starting from 1 gives normal speed without modifiers; factors 2 and 0.5 cancel to 1, and a
    // single 0 stops time. Factors are read only here, so a changed one counts from the next add
    // or remove.
    float scale = 1.0f;
    for (const Modifier& m : modifiers) scale *= m.modifier->TimeScale();
    engine::Time::setTimeScale(scale);
}

void TimeManager::UpdatePhysics() {
    // The driver owns the step now; the engine's fixed-step simulation would step twice.
    engine::Physics::setAutoSimulation(false);
    engine::Time::setFixedDeltaTime(engine::Time::unscaledDeltaTime());
    float delta = engine::Time::deltaTime();
    // A stopped time scale gives a delta of 0 and no step. A delta of 0.02 is simulated whole, one
    // of 0.2 is cut to the limit.
    if (delta > 0) engine::Physics::Simulate(std::clamp(delta, 0.0f, kMaxPhysicsStep));
}

void TimeManager::Awake() {
    Registration& r = *CurrentRegistration();
    if (TimeManager* other = r.instance.get(); other && other != this) {
        // Destroys the whole game object, including any other components on it.
        engine::Destroy(&gameObject());
        return;
    }
    r.instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

// A second driver lives until the end of the frame; only the registered one does anything.

void TimeManager::Start() {
    if (IsRegistered() && updatePhysics) UpdatePhysics();
}

void TimeManager::Update() {
    if (IsRegistered()) Walk(updatables, [](IUpdatable& p) { p.OnUpdate(); });
}

void TimeManager::FixedUpdate() {
    if (IsRegistered()) Walk(fixedUpdatables, [](IFixedUpdatable& p) { p.OnFixedUpdate(); });
}

void TimeManager::LateUpdate() {
    if (!IsRegistered()) return;
    // Physics goes first, so late participants see the bodies where this frame's step left them.
    if (updatePhysics) UpdatePhysics();
    Walk(lateUpdatables, [](ILateUpdatable& p) { p.OnLateUpdate(); });
}

void TimeManager::OnApplicationQuit() {
    // From here on Instance() and Registered() return null, so no driver is created during
    // shutdown.
    if (IsRegistered()) CurrentRegistration()->isRunning = false;
}

}  // namespace Tovarin::TimeManagement
