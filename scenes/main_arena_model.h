#pragma once

namespace Tovarin {
struct ArenaContent;
class ArenaManager;
class FakeArenaOnlineManager;
}  // namespace Tovarin

namespace Tovarin::Scenes {

// The screen trigger that leads back to the arena after an arena fight.
inline constexpr const char* kArenaScreenTrigger = "Arena";
inline constexpr const char* kArenaRatingIcon = "Icon_Rating";

struct ArenaModel {
    FakeArenaOnlineManager* service = nullptr;
    ArenaManager* source = nullptr;
};

// The arena's model in the main scene: the simulated ladder service with its curves and name lists, and
// the arena enemy source. Call once the wallet, the army registry, the heroes and the battle manager
// stand.
ArenaModel BuildArenaModel(const ArenaContent& content);

}  // namespace Tovarin::Scenes
