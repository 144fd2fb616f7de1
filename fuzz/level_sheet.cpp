// A downloaded level sheet, as the downloader checks it before caching.
#include "fuzz/fuzz_support.h"
#include "shell/levels/level_layout.h"
#include "shell/levels/sheet_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    // Some names known and some not, so both the kept and the emptied cells are reached.
    Tovarin::LevelLayout::SetKnownSquadTypes(
        [](std::string_view name) { return !name.empty() && name.front() >= 'A' && name.front() <= 'M'; });
    Tovarin::LevelData sheet(0);
    sheet.SetData(std::string(Tovarin::Fuzz::Text(data, size)));
    Tovarin::LevelLayout level;
    std::string error;
    std::vector<std::string> warnings;
    Tovarin::LevelLayout::TryParse(sheet.levelData, level, error, &warnings);
    return 0;
}
