#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/routines/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Tovarin::Pelmar {

// The publisher's start-scene template: a health notice, then the privacy panel on the first run (the
// permissions panel after it is accepted), then a loading bar into the next scene while the SDK logs in.
class UserInfo final : public engine::Behaviour {
  public:
    static constexpr const char* kFirstPlayKey = "FirstPlay";

    engine::Ref<engine::GameObject> UserPanel;
    engine::Ref<engine::GameObject> jiankangImage;
    engine::Ref<engine::GameObject> Permissions;
    engine::Ref<engine::GameObject> privacyPanel;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> sliderObj;
    engine::Ref<engine::Text> sliderText;
    std::shared_ptr<engine::AsyncOperation> async;
    float curentNum = 0;
    // True once loading may go on; kept per start scene rather than for the whole process.
    bool StartLoad = false;
    // The publisher's privacy page.
    std::string privacyUrl;

    void OpenUrl();
    void Quit();
    void UserAccect();
    void PermissionsButton();
    void TimrUP();
    void LoadScene(const std::string& NAME);

  protected:
    void Start() override;

  private:
    engine::Routine Begin();
    engine::Routine ShowPermissions();
    engine::Routine ToMainScene();
};

}  // namespace Tovarin::Pelmar
