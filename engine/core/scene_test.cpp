/*
 * Runs scene loading, moving and unloading through a real Player, using Refs to see which objects
 * survive.
 */
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include "engine/time/player.h"

namespace engine {
namespace {

TEST(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    Player player;
    auto& sm = player.scenes();
    sm.RegisterBuilder("Boot", [](Scene&) { GameObject::Create("BootThing"); });
    sm.RegisterBuilder("Game", [](Scene&) { GameObject::Create("GameThing"); });
    sm.LoadScene("Boot");
    Ref<GameObject> keep = GameObject::Create("Keeper");
    // Moves the object out of Boot, so unloading Boot does not reach it.
    DontDestroyOnLoad(keep.get());
    Ref<GameObject> boot = GameObject::Find("BootThing");
    ASSERT_TRUE(boot);

    auto op = sm.LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    // More frames than the load needs: progress must stop at 0.9, with the old scene intact, while
    // activation is held back.
    player.StepFrames(5, 0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(boot);
    op->allowSceneActivation = true;
    // The loading frames are already counted, so a single step activates the scene.
    player.Step(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(boot);
    EXPECT_TRUE(keep);
    EXPECT_EQ(&keep->scene(), &sm.persistentScene());
    EXPECT_EQ(sm.GetActiveScene().name(), "Game");
    EXPECT_NE(GameObject::Find("GameThing"), nullptr);
    EXPECT_THROW(sm.LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST(Scenes, ObjectsMoveBetweenScenesAndUnloadWithThem) {
    Player player;
    auto& sm = player.scenes();
    Scene& pool = sm.CreateScene("Pool");
    Ref<GameObject> go = GameObject::Create("x");
    sm.MoveGameObjectToScene(go.get(), pool);
    EXPECT_EQ(go->scene().name(), "Pool");
    sm.UnloadScene(pool);
    // The Ref is empty straight after the unload, with no frame step in between.
    EXPECT_FALSE(go);
    EXPECT_EQ(sm.GetSceneByName("Pool"), nullptr);
}

}  // namespace
}  // namespace engine
