/*
 * Keeps the running Player's colliders in a list sorted by instance id and answers ray queries by
 * testing each of them in turn. Add and Remove maintain the list, Step refreshes the placements
 * the colliders are tested at, and the query overloads all end in Collect. The id order is what
 * makes ties between equal distances come out the same way each time.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_queries.h"
#include "engine/time/player_registry.h"

namespace engine {

namespace {

// The running Player's enabled colliders, in instance-id order.
using Colliders = PlayerList<Collider>;

const std::vector<Collider*>& List() {
    return Colliders::Items();
}

bool ById(const Collider* a, const Collider* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

// The comparisons are written so that NaN fails them: a NaN maxDistance or direction is rejected
// like zero. An infinite maxDistance passes, as it is the default.
bool Usable(const Ray& ray, float maxDistance) {
    return ray.direction.sqrMagnitude() > 0.0f && maxDistance > 0.0f && std::isfinite(ray.origin.x) &&
           std::isfinite(ray.origin.y) && std::isfinite(ray.origin.z);
}

// Every hit on the mask, nearest first; the list is in id order and the sort is stable, so ties go to
// the older collider.
std::vector<RaycastHit> Collect(const Ray& ray, float maxDistance, int layerMask, bool nearestOnly) {
    std::vector<RaycastHit> hits;
    if (!Usable(ray, maxDistance)) return hits;
    RaycastHit best;
    bool found = false;
    for (Collider* c : List()) {
        if (!LayerMask(layerMask).Contains(c->layer())) continue;
        RaycastHit hit;
        if (!c->Raycast(ray, hit, maxDistance)) continue;
        if (nearestOnly) {
            // Strictly less keeps the first of two equal hits. With ids 3 and 7 both at distance
            // 4, the collider with id 3 stays.
            if (!found || hit.distance < best.distance) best = hit;
            found = true;
        } else {
            hits.push_back(hit);
        }
    }
    if (nearestOnly) {
        if (found) hits.push_back(best);
        return hits;
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

void PhysicsWorld::Add(Collider* collider) {
    std::vector<Collider*>* colliders = Colliders::Writable();
    // There is no list to write to here, so the collider is not registered.
    if (!colliders) return;
    auto& list = *colliders;
    // Inserting at the lower bound keeps the list sorted: id 7 added to 2, 5, 9 goes in before 9.
    // If the collider is already there, the bound lands on it and the call does nothing, so
    // RaycastAll can't report it twice.
    auto at = std::lower_bound(list.begin(), list.end(), collider, ById);
    if (at != list.end() && *at == collider) return;
    list.insert(at, collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    Colliders::Erase(collider);
}

const std::vector<Collider*>& PhysicsWorld::colliders() {
    return List();
}

// The step length has no effect, since placements are taken from the transforms and nothing is
// integrated. That is why SyncTransforms can pass 0.
void PhysicsWorld::Step(float) {
    for (Collider* c : List()) c->SyncTransform();
}

// On a miss hitInfo is left untouched, so callers must check the result before they read it.
bool PhysicsQueries::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = Collect(ray, maxDistance, layerMask, true);
    if (hits.empty()) return false;
    hitInfo = hits.front();
    return true;
}

bool PhysicsQueries::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                             int layerMask) {
    return Raycast(Ray(origin, direction), hitInfo, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return Collect(ray, maxDistance, layerMask, false);
}

void PhysicsQueries::SyncTransforms() {
    PhysicsWorld::Step(0.0f);
}

}  // namespace engine
