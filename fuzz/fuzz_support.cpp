/*
 * Backs the fuzz targets with a per-input game and process-wide file helpers. A Game puts a silent
 * log sink in place before it builds its Player. The scratch folder and the authored texts live in
 * function statics, so they are made on first use and shared by later inputs.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace Tovarin::Fuzz {

std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input) {
    size_t nul = input.find('\0');
    // Just the first NUL splits: "a", NUL, "b", NUL, "c" gives "a" and a second text that still
    // holds a NUL.
    if (nul == std::string_view::npos) return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

class Game::Silence final : public engine::LogSink {
  public:
    Silence() : previous_(engine::Log::SetSink(this)) {}
    ~Silence() override { engine::Log::SetSink(previous_); }
    void Write(const engine::LogEntry&) override {}

  private:
    engine::LogSink* previous_;
};

Game::Game() : silence_(std::make_unique<Silence>()), player_(std::make_unique<engine::Player>()) {}

Game::~Game() {
    // The player goes first, so whatever its teardown logs still meets the silent sink.
    player_.reset();
    silence_.reset();
}

const std::filesystem::path& ScratchFolder() {
    // One folder per fuzzing process: the runs of several targets at once never share files.
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tovarin-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path WriteScratch(const std::string& name, std::string_view text) {
    std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

const std::string& ContentText(const std::string& relative) {
    static std::map<std::string, std::string> texts;
    auto found = texts.find(relative);
    if (found != texts.end()) return found->second;
    std::filesystem::path file = engine::ContentRoot() / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        std::abort();
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Map nodes stay put as entries are added, so references and views handed out earlier remain
    // valid.
    return texts.emplace(relative, std::move(text)).first->second;
}

}  // namespace Tovarin::Fuzz
