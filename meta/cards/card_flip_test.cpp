/*
 * Runs CardFlip in a stepped player and checks the staggered start along a row and the single
 * change from back to face. AddCard builds a complete card under a shared row object, so sibling
 * order supplies the delays. Both tests advance time by a fixed step and look at the card only
 * between steps.
 */
#include "meta/cards/card_flip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "meta/cards/register_meta_cards_types.h"

namespace Tovarin {
namespace {

// A sixteenth of a second is exact in binary, and four steps make one sibling delay of 0.25, so
// starts fall on whole frames without rounding drift.
constexpr float kDt = 0.0625f;

class CardFlipTest : public ::testing::Test {
  protected:
    CardFlipTest() {
        // The types are registered before the player and any card exist.
        RegisterMetaCardsTypes();
        player = std::make_unique<engine::Player>();
        row = engine::GameObject::Create("Row");
    }
    ~CardFlipTest() override { player.reset(); }

    CardFlip* AddCard() {
        engine::GameObject* object = engine::GameObject::Create("Card", row);
        // Kept inactive until the back and the faces are assigned, so the card is not enabled with
        // empty references; the activation below sets it going.
        object->SetActive(false);
        auto* flip = object->AddComponent<CardFlip>();
        flip->cardBack = engine::GameObject::Create("Back", object);
        flip->faceObjects = {engine::GameObject::Create("Icon", object),
                             engine::GameObject::Create("Name", object)};
        object->SetActive(true);
        return flip;
    }
    static bool FaceShowing(const CardFlip& flip) {
        // All three objects must agree, so a card with its back hidden but only one face object
        // visible does not count as showing.
        return !flip.cardBack->activeSelf() && flip.faceObjects[0]->activeSelf() &&
               flip.faceObjects[1]->activeSelf();
    }

    std::unique_ptr<engine::Player> player;
    engine::GameObject* row = nullptr;
};

TEST_F(CardFlipTest, EachCardAlongTheRowStartsAQuarterSecondLater) {
    std::vector<CardFlip*> cards;
    for (int i = 0; i < 4; ++i) cards.push_back(AddCard());
    // -1 marks a card that has not started. Only the first turning frame is recorded, and the 40
    // frames cover 2.5 seconds, well past the last card's 0.75.
    std::vector<int> startFrame(cards.size(), -1);
    for (int frame = 0; frame < 40; ++frame) {
        player->Step(kDt);
        for (size_t i = 0; i < cards.size(); ++i)
            if (startFrame[i] < 0 && cards[i]->IsTurning()) startFrame[i] = frame;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(startFrame[i], 0);
        // Compared with the first card's start, so a fixed start-up lag does not matter; card 3
        // must begin 12 frames later.
        EXPECT_NEAR((startFrame[i] - startFrame[0]) * kDt, 0.25f * static_cast<float>(i), 1e-4f)
            << startFrame[i];
    }
}

// The face shows once the card is within 90 degrees of facing the player, and stays: a card flips once.
TEST_F(CardFlipTest, TheFaceShowsExactlyOnceAsTheCardPassesNinetyDegrees) {
    CardFlip* card = AddCard();
    player->Step(kDt);
    EXPECT_TRUE(card->cardBackIsActive);
    EXPECT_FALSE(card->faceObjects[0]->activeSelf());
    // The absolute value is used because the start angle of -180 may read as 180.
    EXPECT_NEAR(std::fabs(card->SignedAngle()), 180.0f, 0.01f);

    int changes = 0;
    bool showing = FaceShowing(*card);
    // 200 frames are 12.5 seconds against a turn of one second, which leaves ample time for an
    // unwanted second flip to appear in the count.
    for (int frame = 0; frame < 200; ++frame) {
        player->Step(kDt);
        // Never while the card still reads more than 90 degrees away after the frame.
        if (FaceShowing(*card)) {
            EXPECT_LE(std::fabs(card->SignedAngle()), 90.0f);
        }
        if (FaceShowing(*card) != showing) {
            ++changes;
            showing = !showing;
            EXPECT_LE(std::fabs(card->SignedAngle()), 90.0f);
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(FaceShowing(*card));
    EXPECT_FALSE(card->cardBackIsActive);
    EXPECT_NEAR(card->SignedAngle(), 0.0f, 1.0f);
}

}  // namespace
}  // namespace Tovarin
