#pragma once

#include <string>
#include <vector>

#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin::LifetimeManagement {

// Perceives every T and records what the registry announces: "initialized", "disposed".
template <class T>
class AnnouncementRecorder : public ILifetimePerceiver<T> {
  public:
    void OnInitialized(T*) override { heard.push_back("initialized"); }
    void OnDisposed(T*) override { heard.push_back("disposed"); }

    std::vector<std::string> heard;
};

}  // namespace Tovarin::LifetimeManagement
