#pragma once

namespace Tovarin {

// A part of a screen tree that sets itself up when the tree is built, before it is ever shown. Screen
// controllers call Initialize on every one below them (inactive ones included), and panels call it on
// themselves at every open and close, so it runs several times and implementations must tolerate that.
//
// Implementers override InitializeUI. Initialize is not virtual so that a lifecycle component, whose own
// Initialize step has the same name, can take part without one override serving both.
class IInitializableUI {
  public:
    virtual ~IInitializableUI() = default;

    void Initialize() { InitializeUI(); }

  protected:
    virtual void InitializeUI() = 0;
};

}  // namespace Tovarin
