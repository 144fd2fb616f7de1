#pragma once

#include <memory>

namespace Tovarin {

// A plain class with one instance, made with T's default constructor on first use.
template <class T>
class BaseManager {
  public:
    // Never null.
    static T* GetInstance() {
        if (!instance) instance = std::make_unique<T>();
        return instance.get();
    }

  private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace Tovarin
