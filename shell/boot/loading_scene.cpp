/*
 * Drives the boot from two sides: the Boot routine prepares the held scene load and the list of
 * loaders, then Update counts frames and, from 99 on, takes one RunLoaders step per frame. The
 * fields isFrist and isLoad link the two, since the first stops the count while the first-run
 * panels are open and the second lets the loaders run. Progress through the loaders lives in
 * currentContent and running_, which OnLoaderReported moves on.
 */
#include "shell/boot/loading_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace Tovarin {

void LoadingScene::AddLocker(engine::Object* locker) {
    if (!locker) return;
    const engine::InstanceId id = locker->GetInstanceID();
    // An id is kept once, so a single RemoveLocker frees an object that was added several times.
    if (std::find(lockers_.begin(), lockers_.end(), id) == lockers_.end()) lockers_.push_back(id);
}

void LoadingScene::RemoveLocker(engine::Object* locker) {
    if (!locker) return;
    std::erase(lockers_, locker->GetInstanceID());
}

void LoadingScene::Start() {
    StartRoutine(Boot());
}

engine::Routine LoadingScene::Boot() {
    engine::Application::setTargetFrameRate(kTargetFrameRate);
    co_await engine::NextFrame{};
    contentToLoad.clear();
    for (ContentLoader* loader : engine::FindObjectsOfType<ContentLoader>())
        contentToLoad.emplace_back(loader);
    if (!sceneToLoad.empty()) {
        async = engine::SceneManager::Current().LoadSceneAsync(sceneToLoad);
        // Only RunLoaders lifts this hold. With a null async the loaders still run, but no
        // activation follows.
        if (async)
            async->allowSceneActivation = false;
        else
            engine::Log::Error("The boot scene cannot load the scene '" + sceneToLoad + "'");
    }
    if (engine::SettingsStore::Current().GetInt(kFirstPlayKey, 0) != 0) {
        // Starts the first loader at once instead of at 99. With no loaders and no lockers, this
        // call already allows activation.
        RunLoaders();
        isFrist = false;
        isLoad = true;
        if (login) login();
    } else {
        Show(InfoPanel, true);
        Show(privacyPanel, true);
        isFrist = true;
        isLoad = false;
    }
}

void LoadingScene::Update() {
    if (isFrist) return;
    curentNum += 1;
    // A count of 98 shows 98% and a bar of 0.98; 99 jumps to 100% and 1. The step repeats each
    // frame, which is how a locker removed later gets noticed.
    if (curentNum >= kLoadersFrom && isLoad) {
        if (engine::Text* shown = text.get()) shown->set_text("100%");
        if (engine::Slider* bar = slider.get()) bar->set_value(1);
        RunLoaders();
        return;
    }
    if (engine::Text* shown = text.get())
        shown->set_text(std::string(kLoadingPrefix) +
                        std::to_string(static_cast<long>(std::lround(curentNum))) + "%");
    if (engine::Slider* bar = slider.get()) bar->set_value(std::min(curentNum / 100.0f, 1.0f));
}

void LoadingScene::RunLoaders() {
    if (currentContent >= static_cast<int>(contentToLoad.size())) {
        if (lockers_.empty() && async) async->allowSceneActivation = true;
        return;
    }
    if (running_ == currentContent) return;  // started, not reported yet
    ContentLoader* loader = contentToLoad[static_cast<size_t>(currentContent)].get();
    if (!loader) {
        // A loader that is gone cannot report: it must not hold the boot.
        ++currentContent;
        return;
    }
    // The index and the subscription come before LoadContent because a loader may report inside
    // that call; with running_ still -1 the report would be dropped.
    running_ = currentContent;
    loader->onContentLoad.Add<&LoadingScene::OnLoaderReported>(this);
    loader->LoadContent();
}

void LoadingScene::OnLoaderReported() {
    // Counts one report per started loader: when loader 0 reports, running_ goes from 0 to -1 and
    // currentContent to 1, and the next loader waits for another RunLoaders step.
    if (running_ < 0 || running_ != currentContent) return;
    if (ContentLoader* loader = contentToLoad[static_cast<size_t>(running_)].get())
        loader->onContentLoad.Remove<&LoadingScene::OnLoaderReported>(this);
    running_ = -1;
    ++currentContent;
}

void LoadingScene::UserAccest() {
    Show(privacyPanel, false);
    Show(permissionsPanel, true);
}

void LoadingScene::PermissionsAccest() {
    Show(InfoPanel, false);
    Show(permissionsPanel, false);
    // From the next run on, Boot reads this and skips the panels. In this run the first loader
    // starts only when the count reaches 99.
    engine::SettingsStore::Current().SetInt(kFirstPlayKey, 1);
    if (permissions) permissions();
    isFrist = false;
    isLoad = true;
    if (login) login();
}

void LoadingScene::UserQuit() {
    engine::Application::Quit();
}

void LoadingScene::OpenUrl() {
    if (privacyPolicyUrl.empty()) {
        engine::Log::Warning("No privacy-policy address is set");
        return;
    }
    if (openUrl)
        openUrl(privacyPolicyUrl);
    else
        engine::Log::Info("OpenURL: " + privacyPolicyUrl);
}

void LoadingScene::Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* object = panel.get()) object->SetActive(shown);
}

}  // namespace Tovarin
