// The audio content file.
#include "shell/audio/audio_content.h"
#include "fuzz/fuzz_support.h"

// Parses the input under a silenced game; exceptions other than ContentError and FormatException
// escape and fail the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable(
        [&] { Tovarin::AudioContent::Parse(Tovarin::Fuzz::Text(data, size), "audio.json"); });
    return 0;
}
