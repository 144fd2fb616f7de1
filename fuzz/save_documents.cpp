// The four save documents read from one stored text.
#include <cstdio>
#include <cstdlib>

#include "engine/json/json_record.h"
#include "fuzz/fuzz_support.h"
#include "shell/save/save_manager.h"

namespace {

// What a record writes it reads back as the same record.
template <class R>
void Read(std::string_view text) {
    R record;
    std::string error;
    if (!engine::FromJson(text, record, &error)) return;
    std::string written = engine::ToJson(record);
    R again;
    if (!engine::FromJson(written, again, &error) || engine::ToJson(again) != written) {
        std::fprintf(stderr, "written save does not read back: %s (%s)\n", written.c_str(), error.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    std::string_view text = Tovarin::Fuzz::Text(data, size);
    Read<Tovarin::SaveManager::MainData>(text);
    Read<Tovarin::SaveManager::ArmyData>(text);
    Read<Tovarin::SaveManager::InventoryData>(text);
    Read<Tovarin::SaveManager::SettingsData>(text);
    return 0;
}
