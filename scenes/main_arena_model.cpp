/*
 * Builds the ladder service and the arena's enemy source on two objects of their own, each kept
 * inactive until its fields are filled in.
 */
#include "scenes/main_arena_model.h"

#include "engine/core/game_object.h"
#include "meta/arena/arena_content.h"
#include "meta/arena/arena_manager.h"
#include "meta/arena/fake_arena_online_manager.h"

namespace Tovarin::Scenes {

ArenaModel BuildArenaModel(const ArenaContent& content) {
    ArenaModel model;
    engine::GameObject* serviceObject = engine::GameObject::Create("ArenaOnlineManager");
    // While the object is inactive the component does not start, so it first runs with its curves
    // and name lists applied.
    serviceObject->SetActive(false);
    model.service = serviceObject->AddComponent<FakeArenaOnlineManager>();
    content.ApplyTo(*model.service);
    serviceObject->SetActive(true);

    engine::GameObject* sourceObject = engine::GameObject::Create("ArenaManager");
    sourceObject->SetActive(false);
    model.source = sourceObject->AddComponent<ArenaManager>();
    model.source->moneyRewardIcon = "Icon_Coin";
    model.source->ratingRewardIcon = kArenaRatingIcon;
    sourceObject->SetActive(true);
    return model;
}

}  // namespace Tovarin::Scenes
