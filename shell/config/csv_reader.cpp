#include "shell/config/csv_reader.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Tovarin {

namespace {

bool IsBreak(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// For a double quote at `open`: the position of the quote that closes the field, or npos when the quoted
// form does not apply. The body is one or more tokens, each a character other than a double quote or a
// pair of double quotes, taken greedily; when no lone quote follows them, the last pair is given back and
// its first quote closes the field (the body must keep at least one token).
size_t QuotedFieldEnd(std::string_view line, size_t open) {
    size_t i = open + 1;
    size_t lastPair = std::string_view::npos;
    while (i < line.size()) {
        if (line[i] != '"') {
            ++i;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            lastPair = i;
            i += 2;
        } else {
            break;
        }
    }
    if (i < line.size()) return i > open + 1 ? i : std::string_view::npos;
    if (lastPair != std::string_view::npos && lastPair > open + 1) return lastPair;
    return std::string_view::npos;
}

std::string RemoveQuotePairs(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
        else
            out.push_back(field[i]);
    }
    return out;
}

}  // namespace

CsvGrid::CsvGrid(std::vector<std::vector<std::string>> lines) : lines_(std::move(lines)) {
    for (const auto& line : lines_) width_ = std::max(width_, static_cast<int>(line.size()));
}

const std::string* CsvGrid::Cell(int x, int y) const {
    if (y < 0 || y >= height() || x < 0) return nullptr;
    const auto& line = lines_[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < line.size() ? &line[static_cast<size_t>(x)] : nullptr;
}

std::string_view CsvGrid::Text(int x, int y) const {
    const std::string* cell = Cell(x, y);
    return cell ? std::string_view(*cell) : std::string_view();
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t end = pos;
        if (IsBreak(line[pos])) {
            fields.emplace_back();
        } else if (size_t close = line[pos] == '"' ? QuotedFieldEnd(line, pos) : std::string_view::npos;
                   close != std::string_view::npos) {
            fields.emplace_back(line.substr(pos + 1, close - pos - 1));
            end = close + 1;
        } else {
            while (end < line.size() && !IsBreak(line[end])) ++end;
            fields.emplace_back(line.substr(pos, end - pos));
        }
        if (end < line.size() && line[end] == ',') ++end;
        // An empty match (a carriage return or line feed ahead) moves on by one character.
        pos = end == pos ? pos + 1 : end;
    }
    return fields;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    while (true) {
        size_t feed = text.find('\n', start);
        std::string_view line = text.substr(start, feed == std::string_view::npos ? feed : feed - start);
        std::vector<std::string> fields = SplitCsvLine(line);
        for (std::string& field : fields) field = RemoveQuotePairs(field);
        lines.push_back(std::move(fields));
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    return CsvGrid(std::move(lines));
}

void CSVReader::DebugOutputGrid(const CsvGrid& grid) {
    std::string text;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            text += grid.Text(x, y);
            text += '|';
        }
        text += '\n';
    }
    engine::Log::Info(text);
}

void CSVReader::Start() {
    CsvGrid grid = SplitCsvGrid(csvFile);
    engine::Log::Info("size = " + std::to_string(grid.width()) + "," + std::to_string(grid.height()));
    DebugOutputGrid(grid);
}

}  // namespace Tovarin
