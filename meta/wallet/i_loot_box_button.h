#pragma once

#include "engine/core/event.h"

namespace Tovarin {

// A box button of the home screen as the wallet drives it: visible with the stock while there is any,
// hidden otherwise. The button runs onOpen on every opening; the wallet takes one box from the stock then.
class ILootBoxButton {
  public:
    virtual ~ILootBoxButton() = default;

    virtual void Show(int boxCount) = 0;
    virtual void Hide() = 0;

    engine::Event<> onOpen;
};

}  // namespace Tovarin
