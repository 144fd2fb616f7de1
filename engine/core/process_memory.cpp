#include "engine/core/process_memory.h"

#include <unistd.h>

#include <cstdio>

namespace engine {

std::int64_t ResidentMemoryKiB() {
    // The second field of statm is the resident size in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%lld %lld", &size, &resident) == 2;
    std::fclose(file);
    const long page = sysconf(_SC_PAGESIZE);
    if (!read || resident < 0 || page <= 0) return 0;
    return static_cast<std::int64_t>(resident) * page / 1024;
}

}  // namespace engine
