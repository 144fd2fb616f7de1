#pragma once

#include <stdexcept>

namespace engine {

// Thrown when a text cannot be converted to a value, or a format text itself is invalid.
class FormatException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
