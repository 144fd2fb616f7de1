/*
 * Switches toggles on and off and keeps grouped ones exclusive. Clicks and both public setters end
 * in Set, which applies the group's rule, updates the graphic, has the group switch the others off
 * and then invokes the toggle's own callback. Toggle and group point at each other, so set_group
 * updates both sides and each destructor clears the pointer the other side holds.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) std::erase(g->toggles_, this);
}

void Toggle::set_group(ToggleGroup* group) {
    if (group == group_.get()) return;
    if (ToggleGroup* old = group_.get()) std::erase(old->toggles_, this);
    group_ = group;
    if (group) {
        group->toggles_.push_back(this);
        // A toggle that joins while on wins: members already on are switched off, with their
        // callbacks.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && IsActive();
    if (grouped && !value && isOn_ && !g->allowSwitchOff) {
        // The group needs one toggle on: only another toggle turning on can switch this one off.
        bool othersOn = false;
        for (Toggle* t : g->toggles_)
            if (t != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    if (value == isOn_) return;
    // Stored before anything is called, so a listener that reads isOn() or sets the same value
    // again finds the change done.
    isOn_ = value;
    if (Graphic* graphicShown = graphic.get()) graphicShown->set_enabled(isOn_);
    if (grouped && isOn_) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_.reset();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    // With switching off allowed, Set does not hold back the last toggle on; the copy lets
    // listeners change membership during the loop.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        if (Graphic* g = t->graphic.get()) g->set_enabled(false);
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
