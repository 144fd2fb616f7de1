// The CSV line splitter on any line.
#include "fuzz/fuzz_support.h"
#include "shell/config/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::CSVReader::SplitCsvLine(Tovarin::Fuzz::Text(data, size));
    return 0;
}
