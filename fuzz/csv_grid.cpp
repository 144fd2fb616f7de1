// The CSV grid: every cell of the grid, and one past each edge, must be answerable.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/config/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::CsvGrid grid = Tovarin::CSVReader::SplitCsvGrid(Tovarin::Fuzz::Text(data, size));
    for (int y = -1; y <= grid.height(); ++y)
        for (int x = -1; x <= grid.width(); ++x) {
            const std::string* cell = grid.Cell(x, y);
            if ((cell == nullptr) != grid.Text(x, y).empty() && !cell->empty()) std::abort();
        }
    return 0;
}
