/*
 * Checks layer naming and ray queries against box colliders, with a new Player for each test. The
 * tests place boxes through the Box helper, cast rays at them and compare the hits with distances
 * worked out from the box faces. One test moves a box between casts to show that queries use the
 * last synced placement, and another runs a camera's screen projection back through a ray.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

class PhysicsTest : public ::testing::Test {
  protected:
    // Members are constructed before this body runs, so the Player exists by the time the names
    // are set. Without a running Player, SetLayerName would keep nothing.
    PhysicsTest() {
        LayerMask::SetLayerName(8, "Ground");
        LayerMask::SetLayerName(9, "Units");
    }

    // The position is set before the collider is added, so enabling the collider picks it up. The
    // later resize refreshes the placement again, which lets tests cast rays at once without a
    // physics step.
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform().set_position(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_layer(layer);
        return box;
    }

    Player player;
};

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Units"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Ground", "Units"), (1 << 8) | (1 << 9));
    {
        CapturingLogSink sink;
        // The unknown name is skipped rather than failing the whole call, so the mask still holds
        // the bit for layer 9.
        EXPECT_EQ(LayerMask::GetMask("Units", "Unit"), 1 << 9);
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"LayerMask.GetMask: unknown layer \"Unit\""});
    }
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Units")).Contains(9));
    EXPECT_FALSE(LayerMask(LayerMask::GetMask("Units")).Contains(8));
    EXPECT_THROW(LayerMask::SetLayerName(32, "Sky"), std::out_of_range);
    // Layer 9 already has this name, and two layers sharing one would make NameToLayer ambiguous.
    EXPECT_THROW(LayerMask::SetLayerName(10, "Units"), std::invalid_argument);
    EXPECT_THROW(Box("bad", Vector3::zero, Vector3::one, 0)->set_layer(-1), std::out_of_range);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestBoxOnTheMaskAndIgnoresOtherLayers) {
    // The top faces decide the expected distances from y = 10. The ground's is at -0.5 + 0.5 = 0,
    // distance 10; the unit's is at 1 + 1 = 2, distance 8; the ignored box's is at 5 + 0.5 = 5.5,
    // distance 4.5.
    BoxCollider* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100), 8);
    BoxCollider* unit = Box("unit", Vector3(2, 1, 0), Vector3(1, 2, 1), 9);
    Box("ignored", Vector3(2, 5, 0), Vector3(4, 1, 4), 2);  // "Ignore Raycast"
    Ray down(Vector3(2, 10, 0), Vector3::down);

    RaycastHit hit;
    // The ignored box is nearest, but the default mask leaves out layer 2, so the unit wins.
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider.get(), unit);
    EXPECT_EQ(hit.transform(), &unit->transform());
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);
    EXPECT_EQ(hit.point, Vector3(2, 2, 0));
    EXPECT_EQ(hit.normal, Vector3::up);

    ASSERT_TRUE(Physics::Raycast(down, hit, Mathf::Infinity, LayerMask::GetMask("Ground")));
    EXPECT_EQ(hit.collider.get(), ground);
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    EXPECT_FALSE(Physics::Raycast(down, hit, 7.5f));  // too short for the unit
    // A mask of 0 contains no layer, so each collider is filtered out.
    EXPECT_FALSE(Physics::Raycast(down, hit, Mathf::Infinity, 0));
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(2, 10, 0), Vector3::up)));

    // AllLayers includes layer 2 as well, so the hits come back at 4.5, 8 and 10.
    std::vector<RaycastHit> all = Physics::RaycastAll(down, Mathf::Infinity, Physics::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "ignored");
    EXPECT_EQ(all[1].collider.get(), unit);
    EXPECT_EQ(all[2].collider.get(), ground);

    // A disabled collider or inactive object is not there; a ray from inside a box passes out of it.
    unit->set_enabled(false);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider.get(), ground);
    // The origin is the centre of the ground box, so this ray only leaves it.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, -0.5f, 0), Vector3::down), hit, Mathf::Infinity,
                                  LayerMask::GetMask("Ground")));
}

TEST_F(PhysicsTest, MovedAndTurnedBoxesAreSeenAfterThePhysicsStep) {
    BoxCollider* box = Box("crate", Vector3(0, 0, 10), Vector3(2, 2, 2), 0);
    // The ray runs 0.3 off the centre line, so after the 45 degree turn it meets a face with a
    // definite normal and not the corner itself.
    Ray ray(Vector3(0.3f, 0, 0), Vector3::forward);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // The crate is 2 deep and centred at z = 10, so its front face is at 9.
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);

    box->transform().set_position(Vector3(0, 0, 20));
    box->transform().set_rotation(Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);  // still the last stepped placement
    Physics::Simulate(0.02f);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // Turned 45 degrees, the box meets the ray with a corner sqrt(2) in front of its centre; 0.3 to the
    // side the face has fallen back by 0.3.
    EXPECT_NEAR(hit.distance, 20.0f - std::sqrt(2.0f) + 0.3f, 1e-4f);
    // The face that is hit looks halfway between +x and -z, so both parts of its unit normal have
    // the size sqrt(0.5).
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-5f);

    // The Player's fixed steps drive the same step.
    box->transform().set_position(Vector3(0, 0, 5));
    box->transform().set_rotation(Quaternion::identity);
    player.Step(0.02f);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // The front face is now at 5 - 1 = 4.
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
}

TEST_F(PhysicsTest, RayFromTheCameraThroughThePointerHitsTheGround) {
    BoxCollider* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100), 8);
    GameObject* go = GameObject::Create("camera");
    go->transform().SetPositionAndRotation(Vector3(0, 20, -20), Quaternion::Euler(45, 0, 0));
    auto* camera = go->AddComponent<Camera>();
    // The flag lies at y = 0, on the ground's top face. Projecting it to the screen and casting a
    // ray back through that pixel must therefore land on the same point.
    Vector3 flag(6, 0, 3);
    Vector3 pointer = camera->WorldToScreenPoint(flag);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(pointer), hit));
    EXPECT_EQ(hit.collider.get(), ground);
    EXPECT_LT(Vector3::Distance(hit.point, flag), 1e-3f);
}

TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    Box("box", Vector3::zero, Vector3(10, 10, 10), 0);
    RaycastHit hit;
    Vector3 outside(0, 0, -20);
    // This cast is the control: it hits the front face at z = -5. The casts below change one
    // argument each, so a miss can only come from that argument.
    EXPECT_TRUE(Physics::Raycast(outside, Vector3::forward, hit));
    EXPECT_FALSE(Physics::Raycast(outside, Vector3::zero, hit));
    EXPECT_FALSE(Physics::Raycast(outside, Vector3::forward, hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(outside, Vector3::forward, hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(outside, Vector3::forward, hit, std::nanf("")));
    EXPECT_FALSE(Physics::Raycast(Vector3(Mathf::Infinity, 0, 0), Vector3::forward, hit));
}

}  // namespace
}  // namespace engine
