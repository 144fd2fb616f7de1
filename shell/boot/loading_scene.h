#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/routines/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "shell/boot/content_loader.h"
#include "shell/boot/i_loading_lock_host.h"

namespace Tovarin {

// The boot scene's conductor. It loads the main scene in the background with its activation held,
// asks a first-time player to accept the first-run panels, counts the loading text up one per frame,
// runs the content loaders one after another and lets the main scene activate once every loader has
// reported and no locker is held.
class LoadingScene final : public engine::Behaviour, public ILoadingLockHost {
  public:
    static constexpr const char* kFirstPlayKey = "FristPlay";
    static constexpr const char* kLoadingPrefix = "加载：";
    static constexpr int kTargetFrameRate = 60;
    // From this shown percentage on the bar reads 100 % and the loaders after the first may run.
    static constexpr float kLoadersFrom = 99;

    std::string sceneToLoad;
    engine::Ref<engine::GameObject> InfoPanel;
    engine::Ref<engine::GameObject> privacyPanel;
    engine::Ref<engine::GameObject> permissionsPanel;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Slider> slider;
    std::vector<engine::Ref<ContentLoader>> contentToLoad;
    int currentContent = 0;
    std::shared_ptr<engine::AsyncOperation> async;
    float curentNum = 0;
    bool isFrist = false;
    bool isLoad = false;
    // The publisher's privacy-policy page (a setting) and how an address is opened.
    std::string privacyPolicyUrl;
    std::function<void(const std::string&)> openUrl;
    // The publisher SDK's sign-in and permission requests (wired by the scene).
    std::function<void()> login;
    std::function<void()> permissions;

    void AddLocker(engine::Object* locker) override;
    void RemoveLocker(engine::Object* locker) override;
    size_t lockerCount() const { return lockers_.size(); }
    // True once the main scene may activate.
    bool activationAllowed() const { return async && async->allowSceneActivation; }

    // The first-run panels' buttons.
    void UserAccest();
    void PermissionsAccest();
    void UserQuit();
    void OpenUrl();

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine Boot();
    // One step of the loaders: start the current one, or allow activation when all have reported.
    void RunLoaders();
    void OnLoaderReported();
    static void Show(const engine::Ref<engine::GameObject>& panel, bool shown);

    // Lockers by id: a locker is one object however often it is added.
    std::vector<engine::InstanceId> lockers_;
    // The loader that was started and has not reported yet (-1: none).
    int running_ = -1;
};

}  // namespace Tovarin
