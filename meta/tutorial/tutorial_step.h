#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "meta/campaign/levels_manager.h"
#include "meta/tutorial/tutorial.h"

namespace Tovarin {

class UIStateController;

// A step that points at one control on one screen until the player uses it. It is off until it holds
// itself as activator; while on, its frame work runs. It follows the campaign: each time a level's enemy
// field is laid out it decides from the level index whether it is on. Whenever it goes off its pointer
// goes too.
class TutorialPointerStep : public UnitFramework::Ability<Tutorial>,
                            public virtual UnitFramework::IActiveAbility,
                            public virtual UnitFramework::IPassiveAbility,
                            public LifetimeManagement::ILifetimePerceiver<LevelsManager> {
  public:
    // Pixels the pointer moves up and down as it bobs.
    static constexpr float kBobHeight = 20;

    // ---- editor values ----
    engine::Template cursorTemplate;

    // ---- state ----
    engine::Ref<engine::GameObject> cursorInstance;
    engine::Ref<LevelsManager> levelsManager;

    bool HasPointer() const { return cursorInstance.get() != nullptr; }
    bool IsListening() const { return levelSetUp.connected(); }
    // The control the pointer shows, when there is one now.
    virtual engine::GameObject* Target() const = 0;

    void SwitchOn();
    void SwitchOff();
    void StopListening();
    virtual void RemovePointer();

    // The level's rule, on every laid-out enemy field.
    virtual void OnLevelSetUp(LevelsManager* levels) = 0;

    void OnInitialized(LevelsManager* initialized) override;
    void OnDisposed(LevelsManager* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

    // `at` plus the world's up direction times sin(game time) times the bob height.
    static engine::Vector3 Bob(engine::Vector3 at);
    static UIStateController* Screens();
    // The name of the screen shown now, "" when none.
    static std::string CurrentScreenName();
    static bool IsActiveAndEnabled(const engine::GameObject* control);

  protected:
    // Run once when the levels manager becomes known (the steps that ask for it).
    virtual void OnLevelsManagerArrived() {}
    // A copy of the pointer under `parent`, drawn on a layer of its own at `sortingOrder` (none below 0).
    engine::GameObject* CreateCursor(engine::Transform* parent, int sortingOrder);
    void DestroyCursor();

    void OnDeactivated() override;
    void Dispose() override;

  private:
    void HeardLevelSetUp(LevelsManager* levels) { OnLevelSetUp(levels); }

    engine::Connection levelSetUp;
    std::uint64_t levelsSerial = 0;
};

}  // namespace Tovarin
