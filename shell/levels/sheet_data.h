#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "shell/config/csv_reader.h"

namespace Tovarin {

enum class SheetState : std::uint8_t { Undefined = 0, Loading = 1, Error = 2, Loaded = 3 };

// One sheet of the levels workbook as downloaded.
class SheetData {
  public:
    explicit SheetData(std::string sheetName = "") : name(std::move(sheetName)) {}
    virtual ~SheetData() = default;
    SheetData(const SheetData&) = delete;
    SheetData& operator=(const SheetData&) = delete;

    std::string name;
    // Raised with the sheet when its state changes to a different value.
    engine::Event<SheetData*> StateChanged;

    SheetState state() const { return state_; }
    void SetState(SheetState state);

    const std::string& Data() const { return data_; }
    // Stores the text; a sheet is valid when its text is not empty.
    virtual void SetData(std::string text);
    bool IsValid() const { return isValid_; }

  protected:
    std::string data_;
    bool isValid_ = false;

  private:
    SheetState state_ = SheetState::Undefined;
};

// A level sheet: valid only when it parses as a level (see LevelLayout), so a broken sheet is never
// cached or handed to the campaign.
class LevelData final : public SheetData {
  public:
    explicit LevelData(int index);

    int levelIndex;
    CsvGrid levelData;

    void SetData(std::string text) override;
    // Why the sheet is not valid; empty when it is.
    const std::string& validationError() const { return validationError_; }

  private:
    std::string validationError_;
};

}  // namespace Tovarin
