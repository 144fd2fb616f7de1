#pragma once

#include <typeinfo>

#include "engine/core/game_object.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin::LifetimeManagement {

// Base of every game component that takes part in the lifecycle. Turns the engine's calls (created =
// Awake, first frame = Start, destroyed = OnDestroy) and the pool's (ForceConstruct, Pick, Release) into
// four steps, and announces each finished step to the registry. The step runs first; only then is the
// object marked and announced, so listeners see a prepared object: inside Initialize it still reports
// not initialized, inside Dispose it still reports initialized.
//
// Construct runs at most once. Initialize and Dispose alternate (a pooled object at every pick and
// release). Overrides call the base version. Awake, Start and OnDestroy belong to this class; inside a
// subclass, `Destroy` names the lifecycle step, so destroy objects with `engine::Destroy`.
class LifetimeBehaviour : public engine::Behaviour,
                          public virtual ILifetime,
                          public virtual ILifetimePoolable {
  public:
    ~LifetimeBehaviour() override;

    bool IsLifetimeInitialized() const override { return isLifetimeInitialized; }

    // Same as creation: constructs when not constructed yet.
    void ForceConstruct() override;
    // Same as the first frame: constructs if needed, then initializes when not initialized.
    void Pick() override;
    // Disposes when initialized.
    void Release() override;

  protected:
    virtual void Construct() {}
    virtual void Initialize() {}
    virtual void Dispose() {}
    virtual void Destroy() {}

    bool isLifetimeConstructed = false;
    bool isLifetimeInitialized = false;

  private:
    void Awake() final;
    void Start() final;
    void OnDestroy() final;

    void ConstructIfNeeded();
    void InitializeIfNeeded();
    void FireInitializedEvent();
    void FireDisposedEvent();
    void FireDestroyedEvent();

    const std::type_info* announcedType_ = nullptr;
};

}  // namespace Tovarin::LifetimeManagement
