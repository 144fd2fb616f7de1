#include "frameworks/time/time_manager.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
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

bool TimeManager::isRunning = true;
engine::Ref<TimeManager> TimeManager::_instance;

bool TimeManager::IsRunning() { return isRunning; }

void TimeManager::ResetState() {
    isRunning = true;
    _instance.reset();
}

TimeManager* TimeManager::Instance() {
    if (!isRunning) return nullptr;
    if (TimeManager* registered = _instance.get()) return registered;
    if (!engine::Player::Current()) return nullptr;
    if (auto* found = engine::FindObjectOfType<TimeManager>()) {
        _instance = found;
        return found;
    }
    engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();  // Awake registers it
    return _instance.get();
}

TimeManager* TimeManager::Registered() { return isRunning ? _instance.get() : nullptr; }

bool TimeManager::IsRegistered() const { return _instance.get() == this; }

void TimeManager::AddUpdatable(IUpdatable* participant) {
    if (!isRunning) return;
    if (TimeManager* driver = Instance()) driver->updatables.AddUnique(participant);
}

void TimeManager::RemoveUpdatable(IUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->updatables.RemoveSwapBack(participant);
}

void TimeManager::AddLateUpdatable(ILateUpdatable* participant) {
    if (!isRunning) return;
    if (TimeManager* driver = Instance()) driver->lateUpdatables.AddUnique(participant);
}

void TimeManager::RemoveLateUpdatable(ILateUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->lateUpdatables.RemoveSwapBack(participant);
}

void TimeManager::AddFixedUpdatable(IFixedUpdatable* participant) {
    if (!isRunning) return;
    if (TimeManager* driver = Instance()) driver->fixedUpdatables.AddUnique(participant);
}

void TimeManager::RemoveFixedUpdatable(IFixedUpdatable* participant) {
    if (TimeManager* driver = Registered()) driver->fixedUpdatables.RemoveSwapBack(participant);
}

void TimeManager::AddTimeScaleModifier(ITimeScaleModifier* modifier) {
    if (!isRunning || !modifier) return;
    TimeManager* driver = Instance();
    if (!driver) return;
    std::shared_ptr<engine::ObjectLife> life;
    if (auto* object = dynamic_cast<const engine::Object*>(modifier)) life = object->life();
    driver->modifiers.push_back(Modifier{modifier, std::move(life)});
    driver->UpdateTimeScale();
}

void TimeManager::RemoveTimeScaleModifier(ITimeScaleModifier* modifier) {
    TimeManager* driver = Registered();
    if (!driver) return;
    auto& list = driver->modifiers;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Modifier& m) { return m.modifier == modifier; });
    if (it != list.end()) list.erase(it);
    driver->UpdateTimeScale();
}

void TimeManager::UpdateTimeScale() {
    // A destroyed modifier cannot be asked for its factor any more; it leaves the product.
    std::erase_if(modifiers, [](const Modifier& m) { return m.life && !m.life->object; });
    float scale = 1.0f;
    for (const Modifier& m : modifiers) scale *= m.modifier->TimeScale();
    engine::Time::setTimeScale(scale);
}

void TimeManager::UpdatePhysics() {
    // The driver owns the step now; the engine's fixed-step simulation would step twice.
    engine::Physics::setAutoSimulation(false);
    engine::Time::setFixedDeltaTime(engine::Time::unscaledDeltaTime());
    float delta = engine::Time::deltaTime();
    if (delta > 0) engine::Physics::Simulate(std::clamp(delta, 0.0f, kMaxPhysicsStep));
}

void TimeManager::Awake() {
    if (TimeManager* other = _instance.get(); other && other != this) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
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
    if (updatePhysics) UpdatePhysics();
    Walk(lateUpdatables, [](ILateUpdatable& p) { p.OnLateUpdate(); });
}

void TimeManager::OnApplicationQuit() {
    if (IsRegistered()) isRunning = false;
}

}  // namespace Tovarin::TimeManagement
