/*
 * Finds the two shipped screen graphs, reads them and refuses a graph that the code driving it
 * could not use. Both named loads go through Load, which reads the file, runs Check on it and
 * hands out a shared read-only graph only when nothing threw. CheckAgainst is a separate step that
 * Load does not run, because it needs a controller whose screens have already been added. Both
 * checks stop at the first fault they meet, so their order decides which one is reported.
 */
#include "shell/ui/screen_graph_loader.h"

#include <algorithm>
#include <cstdlib>

#include "shell/ui/ui_node.h"
#include "shell/ui/ui_state_controller.h"

#ifndef TOVARIN_SOURCE_DIR
// Without a definition from the build, the content folder is looked for under the working
// directory.
#define TOVARIN_SOURCE_DIR "."
#endif

namespace Tovarin {

namespace {

// Picks the start of an error text: the graph's source, else its name, else a fixed label, so a
// graph with neither still gives a readable message.
std::string SourceOf(const engine::StateGraph& graph) {
    if (!graph.source().empty()) return graph.source();
    return graph.name().empty() ? std::string("(screen graph)") : graph.name();
}

[[noreturn]] void Fail(const engine::StateGraph& graph, const std::string& field,
                       const std::string& message) {
    throw engine::ContentError(SourceOf(graph) + ": " + field + ": " + message);
}

// Both indices count from 0, so (1, 0) gives "states[1].behaviours[0]", the first behaviour of the
// second state.
std::string BehaviourField(size_t state, size_t behaviour) {
    return "states[" + std::to_string(state) + "].behaviours[" + std::to_string(behaviour) + "]";
}

}  // namespace

std::filesystem::path ScreenGraphLoader::ContentRoot() {
    const char* content = std::getenv("TOVARIN_CONTENT");
    // A variable that is set but empty counts as unset; used as a path it would make the root
    // empty and the screens folder relative to the working directory.
    if (content != nullptr && content[0] != '\0') return std::filesystem::path(content);
    return std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
}

std::filesystem::path ScreenGraphLoader::MainScreenFile() {
    return ContentRoot() / "screens" / "main_screen.json";
}

const ScreenGraphRequirements& ScreenGraphLoader::MainScreenRequirements() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // A page and the word that leads to it can differ: NewCardsPage is entered by
    // GameTroopsNewCard.
    static const ScreenGraphRequirements required{
        {"HomePage", "BattleSettingsPage", "FightPage", "PausePage", "ResultPage", "SettingsPage",
         "CollectionPage", "TroopsView", "NewCardsPage", "ShopPage", "LuckyTimeWindow", "FastBuyCurrency",
         "LootBoxPanel", "TargetOffers", "QuestsWindow", "VipPage", "VipDailyBonus", "NoAdsPopup", "HeroView",
         "FirstPurchasePage", "MissionsPage", "TrophyRoad", "RateUsPage",
         // The arena's pages.
         "ArenaPage", "ArenaSearchPage", "TerritoryPage"},
        {"HomePage", "BattleSettingsPage", "ResultPage", "Back", "Next", "TroopsView", "GameTroopsNewCard",
         "ShopPage", "GameTroopCardPage", "LuckyTimeWindow", "FastBuyCurrency", "LootBoxPanel",
         "TargetOffers", "QuestsWindow", "VipPage", "VipDailyBonus", "NoAdsPopup", "FirstPurchasePage",
         "MissionsPage", "TrophyRoad", "RateUsPage",
         // The arena's words.
         "Arena", "TerritoryPage"},
    };
    return required;
}

std::filesystem::path ScreenGraphLoader::CollectionScreenFile() {
    return ContentRoot() / "screens" / "collection_screen.json";
}

const ScreenGraphRequirements& ScreenGraphLoader::CollectionScreenRequirements() {
    // The troops tab sends the screen back to the heroes tab when it closes.
    static const ScreenGraphRequirements required{{"HeroesTab", "TroopsTab"}, {"HeroesTab", "TroopsTab"}};
    return required;
}

std::shared_ptr<const engine::StateGraph> ScreenGraphLoader::Load(
    const std::filesystem::path& file, const ScreenGraphRequirements& required,
    const engine::StateBehaviourRegistry& registry) {
    auto graph = std::make_shared<engine::StateGraph>(engine::StateGraph::LoadFile(file));
    Check(*graph, required, registry);
    return graph;
}

std::shared_ptr<const engine::StateGraph> ScreenGraphLoader::LoadMainScreen() {
    return Load(MainScreenFile(), MainScreenRequirements());
}

std::shared_ptr<const engine::StateGraph> ScreenGraphLoader::LoadCollectionScreen() {
    return Load(CollectionScreenFile(), CollectionScreenRequirements());
}

void ScreenGraphLoader::Check(const engine::StateGraph& graph, const ScreenGraphRequirements& required,
                              const engine::StateBehaviourRegistry& registry) {
    graph.Validate();
    const auto& states = graph.states();
    for (size_t i = 0; i < states.size(); ++i) {
        for (size_t j = 0; j < states[i].behaviours.size(); ++j) {
            // Making the behaviour is itself the check of its type and fields. The object is
            // dropped at the end of this pass; the graph is not changed by it.
            std::unique_ptr<engine::StateMachineBehaviour> made = registry.Create(graph, i, j);
            auto* node = dynamic_cast<UINode*>(made.get());
            if (!node) continue;
            for (size_t k = 0; k < node->dontResetTriggersList.size(); ++k)
                if (graph.FindTrigger(node->dontResetTriggersList[k]) < 0)
                    Fail(graph, BehaviourField(i, j) + ".dontResetTriggersList[" + std::to_string(k) + "]",
                         "unknown trigger \"" + node->dontResetTriggersList[k] + "\"");
        }
    }
    // Triggers are checked before pages, so a graph lacking both reports the trigger.
    for (const std::string& trigger : required.triggers)
        if (graph.FindTrigger(trigger) < 0) Fail(graph, "triggers", "missing trigger \"" + trigger + "\"");
    for (const std::string& page : required.pages) {
        int index = graph.FindState(page);
        if (index < 0) Fail(graph, "states", "missing page \"" + page + "\"");
        const auto& behaviours = states[static_cast<size_t>(index)].behaviours;
        bool named =
            std::any_of(behaviours.begin(), behaviours.end(), [&](const engine::StateBehaviourSpec& b) {
                // The contains test must come first, since reading an absent key of a const JSON
                // object is undefined. One matching node is enough, whatever other behaviours the
                // state carries.
                return b.type == "UINode" && b.fields.contains("panelName") && b.fields["panelName"] == page;
            });
        if (!named)
            Fail(graph, "states[" + std::to_string(index) + "].behaviours",
                 "page \"" + page + "\" has no UINode with panelName \"" + page + "\"");
    }
}

void ScreenGraphLoader::CheckAgainst(const engine::StateGraph& graph, const UIStateController& controller) {
    const auto& states = graph.states();
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t j = 0; j < states[i].behaviours.size(); ++j) {
            const engine::StateBehaviourSpec& behaviour = states[i].behaviours[j];
            if (behaviour.type != "UINode" || !behaviour.fields.contains("panelName")) continue;
            const auto& panelName = behaviour.fields["panelName"];
            // Converting a value that is not a string would throw the JSON library's own error,
            // without the file and field that a ContentError names.
            if (!panelName.is_string()) continue;  // Check reports malformed fields
            if (!controller.FindState(panelName.get<std::string>()))
                Fail(graph, BehaviourField(i, j) + ".panelName",
                     "no screen \"" + panelName.get<std::string>() + "\" on the UIStateController on \"" +
                         controller.name() + "\"");
        }
}

}  // namespace Tovarin
