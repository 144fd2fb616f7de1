/*
 * Checks that the resident memory reading rises once a large block is written.
 */
#include "engine/core/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

TEST(ProcessMemory, GrowsWhenPagesAreTouched) {
    const std::int64_t before = ResidentMemoryKiB();
    ASSERT_GT(before, 0);
    constexpr size_t kBytes = 64 << 20;
    std::unique_ptr<char[]> block(new char[kBytes]);
    // Plain new char[] leaves pages unwritten; writing makes them resident.
    std::memset(block.get(), 1, kBytes);
    // In KiB: 65536 written, at least 61440 expected, leaving 4096 of slack.
    EXPECT_GE(ResidentMemoryKiB() - before, 60 << 10);
    EXPECT_EQ(block[kBytes - 1], 1);
}

}  // namespace
}  // namespace engine
