#pragma once

#include <string_view>

#include "battle/camera/camera_unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// Lets the player drag the battlefield with one pointer and zoom with two fingers or the wheel, only
// while the fight page is shown. The game-state controller holds it off outside a battle; being held
// off puts the zoom back to 0 and the camera back on its rig.
//
// A two-finger gesture blocks panning until every finger is up, so lifting one finger of a pinch does not
// throw the field. A drag that begins on the battle buttons (spellGroup) does not pan.
class PanZoomAbility : public UnitFramework::Ability<CameraUnit>,
                       public virtual UnitFramework::IPassiveAbility {
  public:
    static constexpr std::string_view fightPage = "FightPage";
    // The rig's height while it pans.
    static constexpr float rigHeight = 24.23f;

    // Pointer position at the last pan step.
    engine::Vector3 touchStart;
    float zoomSpeed = 1.0f;
    // 0 (camera at zoomOutMin above the rig) to 1 (at zoomOutMax).
    float currentZoom = 0.0f;
    float zoomOutMin = 0.0f;
    float zoomOutMax = 8.0f;
    // Bounds of the rig on the ground plane (x and z).
    engine::Vector3 minimum;
    engine::Vector3 maximum;
    // The rig's scene node that pans.
    engine::Ref<engine::Transform> t;
    bool isZooming = false;
    bool isPan = false;
    // The screen rectangle of the battle buttons.
    engine::Ref<engine::RectTransform> spellGroup;

    void PassiveAct() override;
    // Slides the camera along its line of sight: its height over the rig goes from zoomOutMin to
    // zoomOutMax as currentZoom goes from 0 to 1.
    void Zoom(float v);

  protected:
    void OnDeactivated() override;

  private:
    void Pan(engine::Vector3 pointer);
    void ClampRig();
};

}  // namespace Tovarin
