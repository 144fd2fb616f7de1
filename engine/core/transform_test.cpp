/*
 * Checks that cached world placements never go stale, whatever changes above them and whichever
 * parts were read before. The tests build small hierarchies, read some transforms to fill their
 * caches, change an ancestor or a parent link, and compare the next read with values worked out by
 * hand or from the local placements.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/time/player.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// World placement is kept between reads; every way of changing an ancestor must show on the next read
// of a descendant that was read before the change.
TEST(TransformTest, DescendantReadBeforeAnAncestorChangesSeesTheChange) {
    struct Case {
        std::string name;
        std::function<void(Transform& root, Transform& middle)> change;
        Vector3 expected;  // world position of the leaf afterwards
    };
    // Each case starts with the root at the origin, the middle at (1, 0, 0) and the leaf at (1, 0,
    // 1) in world space.
    const std::vector<Case> cases = {
        {"root moved",
         [](Transform& r, Transform&) {
             r.set_localPosition({10, 0, 0});
         },
         {11, 0, 1}},
        {"root moved in world",
         [](Transform& r, Transform&) {
             r.set_position({0, 5, 0});
         },
         {1, 5, 1}},
        {"middle turned",
         [](Transform&, Transform& m) {
             // The turn carries the leaf's offset from +Z to +X, so it lands at 1 + 1 = 2 on X.
             m.set_localEulerAngles({0, 90, 0});
         },
         {2, 0, 0}},
        {"root turned by Rotate",
         [](Transform& r, Transform&) {
             r.Rotate({0, 180, 0});
         },
         {-1, 0, -1}},
        {"middle scaled",
         [](Transform&, Transform& m) {
             // Scaling doubles the leaf's offset from 1 to 2 but leaves the middle's own position
             // alone.
             m.set_localScale({2, 2, 2});
         },
         {1, 0, 2}},
        {"middle moved to world spot",
         [](Transform&, Transform& m) {
             m.set_position({3, 0, 3});
         },
         {3, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        Transform& root = GameObject::Create("root")->transform();
        Transform& middle = GameObject::Create("middle", &root)->transform();
        Transform& leaf = GameObject::Create("leaf", &middle)->transform();
        middle.set_localPosition({1, 0, 0});
        leaf.set_localPosition({0, 0, 1});
        // This read fills the caches of the whole chain; without it the change would have nothing
        // stale to expose.
        ExpectNear(leaf.position(), {1, 0, 1});
        c.change(root, middle);
        ExpectNear(leaf.position(), c.expected);
        // The leaf's local origin must agree with its position, which checks the second way of
        // reading the cache.
        ExpectNear(leaf.TransformPoint({0, 0, 0}), c.expected);
    }
}

// Moves and reads in every order: parts read now and then, others never, under parents that move every
// step; each read agrees with the placement worked out from the local values.
TEST(TransformTest, KeptPlacementsFollowMovesWhateverIsReadInBetween) {
    Player player;
    Transform& root = GameObject::Create("root")->transform();
    Transform& body = GameObject::Create("body", &root)->transform();
    Transform& arm = GameObject::Create("arm", &body)->transform();
    Transform& hand = GameObject::Create("hand", &arm)->transform();
    Transform& leg = GameObject::Create("leg", &body)->transform();
    arm.set_localPosition({0, 1, 0});
    hand.set_localPosition({0, 0, 1});
    leg.set_localPosition({0, -1, 0});
    // Composes the position from local values alone, without touching the cache. Scales are left
    // out because they all stay 1.
    auto expectedHand = [&] {
        Vector3 b = root.localPosition() + root.localRotation() * body.localPosition();
        Quaternion rb = root.localRotation() * body.localRotation();
        return b + rb * (arm.localPosition() + arm.localRotation() * hand.localPosition());
    };
    for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE(step);
        // The body moves on every step, so anything below it that was read earlier must be marked
        // again.
        body.set_localPosition({static_cast<float>(step), 0, 0});
        if (step % 3 == 0) root.set_localRotation(Quaternion::Euler(0, 15.0f * step, 0));
        if (step % 4 == 1) arm.set_localRotation(Quaternion::Euler(10.0f * step, 0, 0));
        // Leaves a clean arm above a hand that may still be dirty, the mixed state in which
        // marking could stop too soon.
        if (step % 2 == 0) (void)arm.position();  // the middle read, the hand not
        if (step % 5 == 0) (void)leg.position();
        // The hand is read on steps 2, 5 and so on up to 23, so a turn of the root on step 3 has
        // to survive unread until step 5.
        if (step % 3 == 2) ExpectNear(hand.position(), expectedHand());
    }
    // Step 23 has just read the hand and nothing has changed since, so this read is answered from
    // the cache.
    ExpectNear(hand.position(), expectedHand());
}

TEST(TransformTest, ReparentingWithoutKeepingTheWorldPlacementMovesTheSubtree) {
    Player player;
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    a.set_position({5, 0, 0});
    b.set_position({0, 0, 7});
    Transform& child = GameObject::Create("child", &a)->transform();
    Transform& grandchild = GameObject::Create("grandchild", &child)->transform();
    child.set_localPosition({1, 0, 0});
    // 5 from a plus 1 from the child; the read also caches a placement that the reparenting must
    // discard.
    ExpectNear(grandchild.position(), {6, 0, 0});

    child.SetParent(&b, false);
    // The child keeps its local (1, 0, 0), now added to b at (0, 0, 7).
    ExpectNear(grandchild.position(), {1, 0, 7});
    child.SetParent(&a, true);
    ExpectNear(grandchild.position(), {1, 0, 7});
    // Keeping world (1, 0, 7) under a at (5, 0, 0) takes a local X of 1 - 5 = -4.
    ExpectNear(child.localPosition(), {-4, 0, 7});
}

}  // namespace
}  // namespace engine
