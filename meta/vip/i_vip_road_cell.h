#pragma once

namespace Tovarin {

// A VIP cell of the trophy road as the VIP-road unlock sees it: refreshed when the video count changes.
class IVipRoadCell {
  public:
    virtual ~IVipRoadCell() = default;
    virtual void Refresh() = 0;
};

}  // namespace Tovarin
