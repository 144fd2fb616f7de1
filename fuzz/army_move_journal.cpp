// The stored note of an army move that was under way.
#include "meta/editor/army_move_journal.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::ArmyMoveJournal::Parse(Tovarin::Fuzz::Text(data, size));
    return 0;
}
