#pragma once

#include <stdexcept>
#include <string>

namespace Tovarin {

// Raised where a name or a link the authored data promises leads to nothing (an unknown screen name, a
// controller without its screen graph). The text is what was looked for.
class NullReferenceException : public std::runtime_error {
  public:
    explicit NullReferenceException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Tovarin
