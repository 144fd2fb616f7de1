// A screen graph file, checked as the main screen's.
#include "engine/anim/state_graph.h"
#include "fuzz/fuzz_support.h"
#include "shell/ui/screen_graph_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    std::string_view text = Tovarin::Fuzz::Text(data, size);
    Tovarin::Fuzz::Refusable([&] { engine::StateGraph::Parse(text, "graph.json"); });
    // The loader takes a path, so the same text goes through a scratch file, and is now held to
    // the main screen's requirements as well as the graph format.
    std::filesystem::path file = Tovarin::Fuzz::WriteScratch("main_screen.json", text);
    Tovarin::Fuzz::Refusable([&] {
        Tovarin::ScreenGraphLoader::Load(file, Tovarin::ScreenGraphLoader::MainScreenRequirements());
    });
    return 0;
}
