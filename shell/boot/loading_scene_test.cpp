#include "shell/boot/loading_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A loader that reports only when told to.
class ManualLoader final : public ContentLoader {
  public:
    int starts = 0;
    void LoadContent() override { ++starts; }
};

class LoadingSceneTest : public ::testing::Test {
  protected:
    LoadingSceneTest() : scope(settings) {
        player.scenes().RegisterBuilder("Next",
                                        [](engine::Scene&) { engine::GameObject::Create("NextRoot"); });
    }

    // A returning player's boot with the given loaders, started and run to its first loader.
    LoadingScene* Boot(std::vector<ManualLoader*>& loaders, int count) {
        settings.SetInt(LoadingScene::kFirstPlayKey, 1);
        for (int i = 0; i < count; ++i) {
            auto* loader =
                engine::GameObject::Create("Loader" + std::to_string(i))->AddComponent<ManualLoader>();
            loader->contentName = "Content" + std::to_string(i);
            loaders.push_back(loader);
        }
        auto* scene = engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
        scene->sceneToLoad = "Next";
        scene->login = [this] { calls.push_back("Login"); };
        scene->text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
        scene->slider = engine::GameObject::Create("Bar")->AddComponent<engine::Slider>();
        player.StepFrames(2, kFrame);
        return scene;
    }

    // Steps until the shown percentage reaches `number` (or the boot scene is gone: activation unloads it).
    void StepTo(const engine::Ref<LoadingScene>& scene, float number) {
        while (scene && scene->curentNum < number) player.Step(kFrame);
    }

    // Activation allowed: the boot still waits for the next scene's load, or that scene has already
    // replaced it (the boot's objects are gone then).
    static bool AllowedOrActivated(const engine::Ref<LoadingScene>& scene) {
        if (scene) return scene->activationAllowed();
        return engine::SceneManager::Current().GetSceneByName("Next") != nullptr;
    }

    engine::Player player;
    engine::SettingsStore settings;
    engine::SettingsStore::Scope scope;
    std::vector<std::string> calls;
};

TEST_F(LoadingSceneTest, AReturningPlayersFirstLoaderStartsAtOnceAndTheRestFrom99) {
    std::vector<ManualLoader*> loaders;
    engine::Ref<LoadingScene> scene(Boot(loaders, 2));
    ASSERT_EQ(scene->contentToLoad.size(), 2u);
    EXPECT_EQ(loaders[0]->starts, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"Login"});
    EXPECT_TRUE(scene->isLoad);

    // A loader reporting twice moves the boot on once.
    loaders[0]->OnContetnLoaded(true);
    loaders[0]->OnContetnLoaded(false);
    EXPECT_EQ(scene->currentContent, 1);
    StepTo(scene, 98);
    EXPECT_EQ(loaders[1]->starts, 0);
    EXPECT_EQ(scene->text->text(), "加载：98%");
    EXPECT_FLOAT_EQ(scene->slider->value(), 0.98f);
    StepTo(scene, 99);
    EXPECT_EQ(scene->text->text(), "100%");
    EXPECT_FLOAT_EQ(scene->slider->value(), 1.0f);
    EXPECT_EQ(loaders[1]->starts, 1);
    EXPECT_FALSE(scene->activationAllowed());

    // A started loader is left to run; a later report of the first loader does not count for it.
    player.StepFrames(5, kFrame);
    loaders[0]->OnContetnLoaded(true);
    EXPECT_EQ(loaders[1]->starts, 1);
    EXPECT_EQ(scene->currentContent, 1);
    EXPECT_FALSE(scene->activationAllowed());
    loaders[1]->OnContetnLoaded(false);
    EXPECT_FALSE(scene->activationAllowed());
    player.Step(kFrame);
    EXPECT_TRUE(AllowedOrActivated(scene));
}

TEST_F(LoadingSceneTest, TheSameLockerAddedTwiceAndRemovedOnceIsGone) {
    settings.SetInt(LoadingScene::kFirstPlayKey, 1);
    engine::Ref<LoadingScene> scene(engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>());
    scene->sceneToLoad = "Next";
    auto* locker = engine::GameObject::Create("Locker");
    auto* other = engine::GameObject::Create("Other");
    scene->AddLocker(locker);
    scene->AddLocker(locker);
    scene->AddLocker(other);
    EXPECT_EQ(scene->lockerCount(), 2u);
    scene->RemoveLocker(locker);
    EXPECT_EQ(scene->lockerCount(), 1u);
    player.StepFrames(2, kFrame);

    // Held at 100 % while a locker is held; released after the loaders finished, activation follows on the
    // next frame.
    StepTo(scene, 110);
    EXPECT_FALSE(scene->activationAllowed());
    scene->RemoveLocker(other);
    EXPECT_FALSE(scene->activationAllowed());
    player.Step(kFrame);
    EXPECT_TRUE(AllowedOrActivated(scene));
    // The main scene replaces the boot once its background load has completed.
    for (int frame = 0; frame < 10 && !engine::SceneManager::Current().GetSceneByName("Next"); ++frame)
        player.Step(kFrame);
    player.StepFrames(2, kFrame);
    EXPECT_NE(engine::SceneManager::Current().GetSceneByName("Next"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<LoadingScene>(), nullptr);
}

TEST_F(LoadingSceneTest, AFirstRunWaitsForThePanelsAndStoresFristPlay) {
    auto* info = engine::GameObject::Create("Info");
    auto* privacy = engine::GameObject::Create("Privacy");
    auto* permissions = engine::GameObject::Create("Permissions");
    for (engine::GameObject* panel : {info, privacy, permissions}) panel->SetActive(false);
    engine::Ref<LoadingScene> scene(engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>());
    scene->sceneToLoad = "Next";
    scene->InfoPanel = info;
    scene->privacyPanel = privacy;
    scene->permissionsPanel = permissions;
    scene->login = [this] { calls.push_back("Login"); };
    scene->permissions = [this] { calls.push_back("Permissions"); };
    player.StepFrames(2, kFrame);
    EXPECT_TRUE(scene->isFrist);
    EXPECT_TRUE(info->activeSelf());
    EXPECT_TRUE(privacy->activeSelf());
    const float shown = scene->curentNum;
    player.StepFrames(200, kFrame);
    EXPECT_EQ(scene->curentNum, shown);
    EXPECT_TRUE(calls.empty());

    scene->UserAccest();
    EXPECT_FALSE(privacy->activeSelf());
    EXPECT_TRUE(permissions->activeSelf());
    scene->PermissionsAccest();
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(settings.GetInt(LoadingScene::kFirstPlayKey, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Permissions", "Login"}));
    EXPECT_FALSE(scene->activationAllowed());
    StepTo(scene, 99);
    EXPECT_TRUE(AllowedOrActivated(scene));
}

}  // namespace
}  // namespace Tovarin
