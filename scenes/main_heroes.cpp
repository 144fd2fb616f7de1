/*
 * Builds two objects, the hero roster and the set of hero points, in the running scene. Each is
 * created inactive, given its components and fields, and activated last, so nothing that runs on
 * activation finds a half-filled object. The roster is also handed to the card shop, if one exists
 * by then, which is why the shop has to stand first.
 */
#include "scenes/main_heroes.h"

#include <string>

#include "battle/army/battlefield_builder.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/team_character.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/renderer.h"
#include "meta/cards/cards_manager.h"
#include "meta/heroes/hero_point.h"
#include "meta/heroes/hero_points_content.h"
#include "meta/heroes/hero_points_manager.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin::Scenes {

namespace {

// A flat tap box: low enough that a ray through it from the camera meets it before the ground.
constexpr float kPointHeight = 0.2f;

}  // namespace

void BuildHeroes(const Battlefield& battlefield, const HeroPointsContent& points) {
    engine::GameObject* rosterObject = engine::GameObject::Create("HeroesManager");
    rosterObject->SetActive(false);
    auto* roster = rosterObject->AddComponent<HeroesManager>();
    // With no player on the battlefield the roster is still built and activated; its inventory
    // field just keeps its initial value.
    if (battlefield.player) roster->playerInventory = battlefield.player->GetAbility<InventoryAbility>();
    rosterObject->SetActive(true);
    if (CardsManager* cards = CardsManager::Instance()) cards->heroesManager = roster;

    engine::GameObject* pointsObject = engine::GameObject::Create("HeroPoints");
    pointsObject->SetActive(false);
    auto* manager = pointsObject->AddComponent<HeroPointsManager>();
    for (size_t i = 0; i < points.points.size(); ++i) {
        const HeroPointsContent::Point& spot = points.points[i];
        engine::GameObject* object =
            engine::GameObject::Create("HeroPoint" + std::to_string(i), pointsObject);
        // Switching this point on again below does not start it yet: its parent stays inactive
        // until the loop ends, so the points come alive together with the manager's list complete.
        object->SetActive(false);
        object->transform().set_position(spot.position);
        object->transform().set_rotation(engine::Quaternion::Euler(0, spot.rotationY, 0));
        object->AddComponent<engine::BoxCollider>()->set_size(
            engine::Vector3(points.size, kPointHeight, points.size));
        auto* highlight = object->AddComponent<engine::MeshRenderer>();
        highlight->set_enabled(false);
        auto* point = object->AddComponent<HeroPoint>();
        point->highlightRenderer = highlight;
        point->highlightColor = points.highlightColor;
        point->colorPropertyName = points.colorPropertyName;
        object->SetActive(true);
        // Keeps the order of `points.points`, since the active point is saved by index.
        manager->heroPoints.emplace_back(point);
    }
    pointsObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
