/*
 * Compares FastCast with dynamic_cast over a small hierarchy with a virtual base, for finished
 * objects and for objects still being built or torn down. Left records its casts in its
 * constructor, and the test checks these records once the objects are complete.
 */
#include "engine/core/fast_cast.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Root {
    virtual ~Root() = default;
};
struct Face {
    virtual ~Face() = default;
};
struct Shared : virtual Root {};
struct Left : Shared, Face {
    Left();
    ~Left() override;
    Face* seenWhileBuilding = nullptr;
    Face* expectedWhileBuilding = nullptr;
    Root* seenRoot = nullptr;  // the virtual base, reached from the other base
    Root* expectedRoot = nullptr;
};
// The padding pushes the Left part of Both further from the object's start, so its offsets differ
// from those in a plain Left.
struct Right : virtual Root {
    int padding[7] = {};
};
struct Both : Right, Left {};

// Casts made from inside a base's constructor see the construction's layout, not the finished one.
Left::Left() {
    // In this constructor the object counts as a Left even inside a Both, so dynamic_cast run at
    // the same moment gives the answer to expect.
    Root* self = this;
    seenWhileBuilding = FastCast<Face>(self);
    expectedWhileBuilding = dynamic_cast<Face*>(self);
    Face* face = this;
    seenRoot = FastCast<Root>(face);
    expectedRoot = dynamic_cast<Root*>(face);
}
Left::~Left() {
    Root* self = this;
    // Checked on the spot, since recorded fields would not outlive the object.
    EXPECT_EQ(FastCast<Face>(self), dynamic_cast<Face*>(self));
}

TEST(FastCastTest, AgreesWithDynamicCastAlsoWithVirtualBasesAndDuringConstruction) {
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
        Both both;
        Left left;
        Right right;
        // right is neither a Face nor a Left, so the remembered "not a T" answer is tested as
        // well.
        for (Root* r : {static_cast<Root*>(&both), static_cast<Root*>(&left), static_cast<Root*>(&right)}) {
            EXPECT_EQ(FastCast<Face>(r), dynamic_cast<Face*>(r));
            EXPECT_EQ(FastCast<Left>(r), dynamic_cast<Left*>(r));
            EXPECT_EQ(FastCast<Right>(r), dynamic_cast<Right*>(r));
            const Root* c = r;
            EXPECT_EQ(FastCast<const Shared>(c), dynamic_cast<const Shared*>(c));
        }
        for (Face* f : {static_cast<Face*>(&both), static_cast<Face*>(&left)}) {
            EXPECT_EQ(FastCast<Root>(f), dynamic_cast<Root*>(f));
            // Only both can succeed; a standalone Left must give null.
            EXPECT_EQ(FastCast<Both>(f), dynamic_cast<Both*>(f));
        }
        EXPECT_EQ(both.seenRoot, both.expectedRoot);
        EXPECT_EQ(left.seenRoot, left.expectedRoot);
        EXPECT_EQ(both.seenWhileBuilding, both.expectedWhileBuilding);
        EXPECT_EQ(left.seenWhileBuilding, left.expectedWhileBuilding);
    }
    EXPECT_EQ(FastCast<Face>(static_cast<Root*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
