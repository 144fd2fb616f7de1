#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch. onValueChanged runs when isOn really changes. A pointer click flips it while it is
// active and interactable. In a group, turning one on turns the others off, and (unless the group
// allows switching off) the last one on cannot be turned off.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    ~Toggle() override;

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* group);

    // Shown (enabled) while on.
    Ref<Graphic> graphic;

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

class ToggleGroup : public Behaviour {
  public:
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other member off; called when a member turns on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    const std::vector<Toggle*>& toggles() const { return toggles_; }

  private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
