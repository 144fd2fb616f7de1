#pragma once

namespace Tovarin::Scenes {

// The campaign's level sheets: the downloader ("GoogleSheetLoader", kept across scene loads, pointed at the
// workbook of the text resource "Settings/level_sheets") and the scene's "LevelsLoader", which hands cached,
// built-in and downloaded layouts to the campaign. A downloader left from an earlier load of the scene is
// reused, not started again. Call once the troop types are known to the sheet parser: the downloader
// checks every sheet against them before it caches it.
void BuildLevels();

}  // namespace Tovarin::Scenes
