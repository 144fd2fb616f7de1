#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Animator;

// The state an animator is in, as its behaviours see it.
struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    int index = -1;  // position in the graph's states; -1 for "no state"

    bool IsName(std::string_view stateName) const { return index >= 0 && name == stateName; }
    bool IsTag(std::string_view stateTag) const { return index >= 0 && tag == stateTag; }
};

// Code run by an animator while its graph is in one state. Each animator owns its own instances (made
// from the graph's behaviour specs or added by code), so a behaviour may keep per-animator data. It is an
// Object so that events and handles can tell once it is gone (its animator destroyed or regraphed).
//
// In one evaluation the animator calls OnStateExit on the old state's behaviours, then OnStateEnter on
// the new state's, then OnStateUpdate on the current state's; each in the order the behaviours were
// added. An exception thrown by one callback is logged and the others still run.
class StateMachineBehaviour : public Object {
  public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace engine
