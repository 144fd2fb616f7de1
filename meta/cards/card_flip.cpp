/*
 * Turns a card from its back to its face. Initialize puts it at -180 degrees and starts
 * WaitAndTurn, which switches on frame updates after the delay. OnUpdate then starts one tween
 * that drives both the angle field and the transform, and calls Flip when the rotation read back
 * is within 90 degrees. Disabling or disposing stops the updates and the tween together.
 */
#include "meta/cards/card_flip.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void CardFlip::OnEnable() {
    // Sibling index 3 adds 0.75 seconds. This has to happen before WaitAndTurn reads the delay.
    delay += kDelayPerSibling * static_cast<float>(transform().GetSiblingIndex());
    // OnDisable stopped the updates, so a card disabled in mid-turn needs them back. Its tween was
    // killed too, and OnUpdate starts a new one from the angle reached, again over the full
    // duration.
    if (turning) TimeManagement::EnableUpdates(this);
}

void CardFlip::OnDisable() {
    TimeManagement::DisableUpdates(this);
    // The tween's callbacks capture this and the transform, so it must not outlive the active
    // card.
    engine::Tweens::KillAll(this);
}

void CardFlip::Initialize() {
    LifetimeBehaviour::Initialize();
    cardBackIsActive = true;
    for (const engine::Ref<engine::GameObject>& face : faceObjects)
        if (engine::GameObject* object = face.get()) object->SetActive(false);
    angle = kStartAngle;
    transform().set_localRotation(engine::Quaternion::Euler(0, angle, 0));
    StartRoutine(WaitAndTurn());
}

void CardFlip::Dispose() {
    TimeManagement::DisableUpdates(this);
    engine::Tweens::KillAll(this);
    turning = false;
    LifetimeBehaviour::Dispose();
}

engine::Routine CardFlip::WaitAndTurn() {
    // The first card of a row turns at once.
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    turning = true;
    TimeManagement::EnableUpdates(this);
}

float CardFlip::SignedAngle() const {
    // Read in 0 to 360, as the rotation reports it.
    const float read = std::fmod(std::fmod(transform().localEulerAngles().y, 360.0f) + 360.0f, 360.0f);
    // A rotation of -90 is read as 270 and returned as -90; exactly 180 stays 180, which is why
    // the start angle of -180 reads as positive.
    return read > 180.0f ? read - 360.0f : read;
}

void CardFlip::OnUpdate() {
    // One turn toward the player; a new tween every frame would pile up and never get going.
    if (!engine::Tweens::IsTweening(this) && angle != 0.0f) {
        engine::Transform* turned = &transform();
        engine::Tweens::To<float>(
            this, [this] { return angle; },
            [this, turned](float value) {
                angle = value;
                turned->set_localRotation(engine::Quaternion::Euler(0, value, 0));
            },
            0.0f, kTurnDuration);
    }
    // Tested on the transform's actual rotation after the tween block; isFlip keeps later frames
    // from toggling the faces back.
    if (!isFlip && std::fabs(SignedAngle()) <= 90.0f) {
        isFlip = true;
        Flip();
    }
}

void CardFlip::Flip() {
    const bool showFaces = cardBackIsActive;
    if (engine::GameObject* back = cardBack.get()) back->SetActive(!showFaces);
    for (const engine::Ref<engine::GameObject>& face : faceObjects)
        if (engine::GameObject* object = face.get()) object->SetActive(showFaces);
    cardBackIsActive = !showFaces;
}

}  // namespace Tovarin
