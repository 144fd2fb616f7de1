#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "engine/text/format_exception.h"
#include "engine/time/player.h"

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput, reads the input as text and
// calls the reader; an exception the reader documents is a refusal, anything else escapes and fails the
// run (libFuzzer reports it with the input).
namespace Tovarin::Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Two texts from one input: up to the first NUL and after it (the second is empty without one).
std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input);

// A game for one input: its own Player (so per-game state starts empty) and a log that drops every line,
// since the readers log each refusal and printing them would slow the run down to a crawl.
class Game {
  public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Player& player() { return *player_; }

  private:
    class Silence;
    std::unique_ptr<Silence> silence_;
    std::unique_ptr<engine::Player> player_;
};

// A folder of this process for the readers that take files; emptied by nothing, rewritten by each input.
const std::filesystem::path& ScratchFolder();
// Writes the text as the file `name` of the scratch folder and returns its path.
std::filesystem::path WriteScratch(const std::string& name, std::string_view text);
// The text of an authored content file (relative to the content folder); aborts when it is missing,
// since a target without its fixed inputs would fuzz nothing.
const std::string& ContentText(const std::string& relative);

// Runs the reader; the refusals authored content and stored texts are allowed to meet with are caught.
template <class F>
void Refusable(F&& read) {
    try {
        std::forward<F>(read)();
    } catch (const engine::ContentError&) {
    } catch (const engine::FormatException&) {
    }
}

}  // namespace Tovarin::Fuzz
