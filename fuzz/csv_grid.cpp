// The CSV grid: every cell of the grid, and one past each edge, must be answerable.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/config/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::CsvGrid grid = Tovarin::CSVReader::SplitCsvGrid(Tovarin::Fuzz::Text(data, size));
    for (int y = -1; y <= grid.height(); ++y)
        for (int x = -1; x <= grid.width(); ++x) {
            const std::string* cell = grid.Cell(x, y);
            // The text of a cell is the cell; an absent cell reads as "".
            if (cell == nullptr ? !grid.Text(x, y).empty() : grid.Text(x, y) != *cell) std::abort();
        }
    return 0;
}
