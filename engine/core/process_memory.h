#pragma once

#include <cstdint>

namespace engine {

// The process's resident memory in KiB, or 0 where the system does not tell it.
std::int64_t ResidentMemoryKiB();

}  // namespace engine
