#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::android {

// The publisher SDK's Java proxy class: static calls by method name with an array of text arguments (empty
// where the Java method takes none). Answers come back later as messages through the Mailbox.
class IJavaProxy {
  public:
    virtual ~IJavaProxy() = default;
    virtual void CallStatic(std::string_view method, const std::vector<std::string>& args) = 0;
};

// The proxy of the running game; absent (null) when none is configured or no Player runs.
class JavaProxy {
  public:
    static std::shared_ptr<IJavaProxy> Current();
    // Installs (or, with null, removes) the running Player's proxy; ignored without a Player.
    static void Set(std::shared_ptr<IJavaProxy> proxy);
};

}  // namespace engine::android
