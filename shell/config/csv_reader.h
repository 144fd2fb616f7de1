#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace Tovarin {

// A CSV text as cells by (column, line): as wide as the longest line, as high as the number of lines. A
// cell beyond the fields of its line is absent, which readers treat like an empty text.
class CsvGrid {
  public:
    CsvGrid() = default;
    explicit CsvGrid(std::vector<std::vector<std::string>> lines);

    int width() const { return width_; }
    int height() const { return static_cast<int>(lines_.size()); }

    // The cell, or null when it is absent (or outside the grid).
    const std::string* Cell(int x, int y) const;
    // The cell's text; "" when absent.
    std::string_view Text(int x, int y) const;

  private:
    std::vector<std::vector<std::string>> lines_;
    int width_ = 0;
};

// Splits CSV texts: shared by the configuration tables and the level sheets. As a component it prints
// the grid of its authored text when it starts (a debugging aid).
class CSVReader : public engine::Behaviour {
  public:
    // The authored text resource's contents.
    std::string csvFile;

    // The fields of one line. At each position the first form that applies wins: a comma, carriage
    // return or line feed ahead gives an empty field; a double-quoted run (pairs of double quotes allowed
    // inside, kept at this stage) gives the text between the quotes; otherwise the run up to the next
    // comma, carriage return or line feed. Then one comma, if any, is skipped. An empty line has no
    // fields; a trailing comma adds no field, a trailing carriage return adds an empty one.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // Lines at every line feed (a carriage return stays with its line); in every field each pair of
    // double quotes is removed.
    static CsvGrid SplitCsvGrid(std::string_view text);

    // Logs each line's cells, each followed by "|", one line feed per line.
    static void DebugOutputGrid(const CsvGrid& grid);

  protected:
    void Start() override;
};

}  // namespace Tovarin
