#include "frameworks/lifetime/lifetime_behaviour.h"

#include "engine/core/log.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin::LifetimeManagement {

// The engine skips OnDestroy for a component whose object never woke, so a component picked while its
// object was inactive can be freed still announced. Nothing may keep pointing at it then.
LifetimeBehaviour::~LifetimeBehaviour() {
    if (!isLifetimeInitialized || !announcedType_ || !Lifetime::IsRunning()) return;
    engine::Log::Error(LifetimeTypeName(*announcedType_) +
                       " was freed while initialized, without being destroyed; dropped from the registry");
    Lifetime::OnFreedWhileInitialized(this, *announcedType_);
}

void LifetimeBehaviour::Awake() {
    ConstructIfNeeded();
}

void LifetimeBehaviour::Start() {
    ConstructIfNeeded();
    InitializeIfNeeded();
}

void LifetimeBehaviour::ForceConstruct() {
    ConstructIfNeeded();
}

void LifetimeBehaviour::Pick() {
    ConstructIfNeeded();
    InitializeIfNeeded();
}

void LifetimeBehaviour::Release() {
    if (!isLifetimeInitialized) return;
    Dispose();
    FireDisposedEvent();
}

// The object's memory goes right after this, so a failing step must not leave it in the registry:
// each step's failure is logged and the rest still runs.
void LifetimeBehaviour::OnDestroy() {
    if (isLifetimeInitialized) {
        try {
            Dispose();
        } catch (...) {
            engine::Log::CurrentException();
        }
        try {
            FireDisposedEvent();
        } catch (...) {
            engine::Log::CurrentException();
        }
    }
    try {
        Destroy();
    } catch (...) {
        engine::Log::CurrentException();
    }
    FireDestroyedEvent();
}

void LifetimeBehaviour::ConstructIfNeeded() {
    if (isLifetimeConstructed) return;
    Construct();
    isLifetimeConstructed = true;
}

void LifetimeBehaviour::InitializeIfNeeded() {
    if (isLifetimeInitialized) return;
    Initialize();
    FireInitializedEvent();
}

void LifetimeBehaviour::FireInitializedEvent() {
    isLifetimeInitialized = true;
    announcedType_ = &typeid(*this);
    Lifetime::OnInitialized(this);
}

void LifetimeBehaviour::FireDisposedEvent() {
    isLifetimeInitialized = false;
    Lifetime::OnDisposed(this);
}

void LifetimeBehaviour::FireDestroyedEvent() {
    Lifetime::OnDestroyed(this);
}

}  // namespace Tovarin::LifetimeManagement
