/*
 * Keeps a sheet's text and judges whether it is usable: the base class accepts any non-empty text,
 * a level sheet must also parse as a level. Loading state is tracked separately from validity.
 */
#include "shell/levels/sheet_data.h"

#include "shell/levels/level_layout.h"

namespace Tovarin {

void SheetData::SetState(SheetState state) {
    if (state == state_) return;
    state_ = state;
    StateChanged.Invoke(this);
}

void SheetData::SetData(std::string text) {
    data_ = std::move(text);
    isValid_ = !data_.empty();
}

LevelData::LevelData(int index) : SheetData(LevelLayout::SheetName(index)), levelIndex(index) {}

void LevelData::SetData(std::string text) {
    data_ = std::move(text);
    // Clears the previous text's results first, so an empty sheet leaves no old grid behind.
    levelData = CsvGrid();
    validationError_.clear();
    if (data_.empty()) {
        isValid_ = false;
        validationError_ = "the sheet is empty";
        return;
    }
    levelData = CSVReader::SplitCsvGrid(data_);
    // Needed only for the verdict and error text; the layout is then dropped.
    LevelLayout parsed;
    isValid_ = LevelLayout::TryParse(levelData, parsed, validationError_);
}

}  // namespace Tovarin
