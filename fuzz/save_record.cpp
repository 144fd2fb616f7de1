// A named save record: the name, a NUL, then the stored document. The name must become one file of the
// data folder or be refused; the document is read as the shapes named records take.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/json/json_record.h"
#include "fuzz/fuzz_support.h"
#include "shell/save/save_manager.h"

namespace {

using Squad = Tovarin::SaveManager::SquadData;

// The fields cover different shapes a named record can take: an optional and an owned nested
// record, nested arrays, maps of numbers and of records, both float widths, a 64-bit and an 8-bit
// integer, a date and text.
struct Record {
    std::optional<Squad> hero;
    std::unique_ptr<Squad> spare;
    std::vector<std::vector<Squad>> armies;
    std::map<std::string, int> counts;
    std::map<std::string, Squad> named;
    float share = 0;
    double total = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    engine::DateTime when;
    std::string note;

    static constexpr auto fields =
        std::make_tuple(engine::Field("hero", &Record::hero), engine::Field("spare", &Record::spare),
                        engine::Field("armies", &Record::armies), engine::Field("counts", &Record::counts),
                        engine::Field("named", &Record::named), engine::Field("share", &Record::share),
                        engine::Field("total", &Record::total), engine::Field("big", &Record::big),
                        engine::Field("small", &Record::small), engine::Field("when", &Record::when),
                        engine::Field("note", &Record::note));
};

// A refused text ends the check quietly. An accepted one is written, read into a second record and
// written again, and the two texts must match; comparing texts means R needs no equality operator.
template <class R>
void Read(std::string_view text) {
    R record{};
    std::string error;
    if (!engine::FromJson(text, record, &error)) return;
    std::string written = engine::ToJson(record);
    R again{};
    // The second read is tested first, so the texts are compared only when that read succeeded.
    if (!engine::FromJson(written, again, &error) || engine::ToJson(again) != written) {
        std::fprintf(stderr, "written record does not read back: %s (%s)\n", written.c_str(), error.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    const auto parts = Tovarin::Fuzz::SplitAtNul(Tovarin::Fuzz::Text(data, size));
    std::string_view name = parts.first;
    std::string_view document = parts.second;
    std::optional<std::string> part = Tovarin::SaveManager::SaveFilePart(name);
    // An accepted name must start with a slash and hold no further slash or backslash: "/a"
    // passes, while "a" and "/a/b" abort.
    if (part && (part->front() != '/' || part->find_first_of("/\\", 1) != std::string::npos)) std::abort();
    // The same document is also tried with an optional and a list at the top level; a shape that
    // refuses it does not stop the others.
    Read<Record>(document);
    Read<std::optional<Squad>>(document);
    Read<std::vector<Squad>>(document);
    return 0;
}
