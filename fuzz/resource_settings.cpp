// The settings resources read at boot: the first byte picks the time sources or the level sheets'
// workbook, the rest is the resource's text. Then the input as a resource path, which must name a file
// inside the resources folder or be refused.
#include "engine/storage/resources.h"
#include "fuzz/fuzz_support.h"
#include "shell/clock/time_sources.h"
#include "shell/levels/google_sheet_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Tovarin::Fuzz::Game game;
    const std::filesystem::path root = Tovarin::Fuzz::ScratchFolder() / "resources";
    std::filesystem::create_directories(root / "Settings");
    engine::Resources::SetRoot(root.string());
    std::string_view text = Tovarin::Fuzz::Text(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        Tovarin::Fuzz::WriteScratch("resources/Settings/time_sources.json", text);
        Tovarin::TimeSourceSettings::Load();
    } else {
        Tovarin::Fuzz::WriteScratch("resources/Settings/level_sheets.json", text);
        Tovarin::GoogleSheetLoader::LoadSettings();
    }
    engine::Resources::LoadText(text);
    engine::Resources::SetRoot("");
    return 0;
}
