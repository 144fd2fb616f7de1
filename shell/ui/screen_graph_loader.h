#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/state_behaviour_registry.h"
#include "engine/anim/state_graph.h"

namespace Tovarin {

class UIStateController;

// What the code that drives a screen graph relies on.
struct ScreenGraphRequirements {
    // Graph states that must exist, each with a UINode whose panelName is the state's own name.
    std::vector<std::string> pages;
    // Trigger words that code fires.
    std::vector<std::string> triggers;
};

// Loads screen graphs from content/screens and checks them beyond the graph format: every behaviour is
// made once through the registry (so an unknown type or a bad field fails at load, not at the first
// switch), UINode reset lists name triggers of the graph, and the required pages and triggers exist.
// Every fault throws engine::ContentError "<file>: <field>: <message>".
class ScreenGraphLoader {
  public:
    // $TOVARIN_CONTENT when set, else the source tree's content folder.
    static std::filesystem::path ContentRoot();
    // <content>/screens/main_screen.json
    static std::filesystem::path MainScreenFile();
    // The pages and trigger words of the main screen that code names.
    static const ScreenGraphRequirements& MainScreenRequirements();
    // <content>/screens/collection_screen.json: the tabs of the collection screen (a local controller).
    static std::filesystem::path CollectionScreenFile();
    static const ScreenGraphRequirements& CollectionScreenRequirements();

    static std::shared_ptr<const engine::StateGraph> Load(
        const std::filesystem::path& file, const ScreenGraphRequirements& required = {},
        const engine::StateBehaviourRegistry& registry = engine::StateBehaviourRegistry::Instance());
    static std::shared_ptr<const engine::StateGraph> LoadMainScreen();
    static std::shared_ptr<const engine::StateGraph> LoadCollectionScreen();

    static void Check(
        const engine::StateGraph& graph, const ScreenGraphRequirements& required,
        const engine::StateBehaviourRegistry& registry = engine::StateBehaviourRegistry::Instance());
    // Every UINode of the graph names a screen of the controller (for the scene that joins the two).
    static void CheckAgainst(const engine::StateGraph& graph, const UIStateController& controller);
};

}  // namespace Tovarin
