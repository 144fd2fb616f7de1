/*
 * Writes small bundles into a temporary folder, points the engine's resources at it and loads them
 * through AbManager. The cases cover dependencies and caching, missing names, and the delayed
 * load. Expected assets are compact JSON text, so strings appear with their quotes.
 */
#include "publisher/sdk/ab_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

class AbManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // "ui" needs two other bundles and "fonts" none; "icons" has no entry of its own, which
        // also means no dependencies.
        Write("Android", R"({"bundles": {"ui": ["fonts", "icons"], "fonts": []}})");
        Write("ui", R"({"assets": {"Title": {"text": "Hi"}}})");
        Write("fonts", R"({"assets": {}})");
        Write("icons", R"({"assets": {"Coin": "coin.png"}})");
        engine::Resources::SetRoot(folder.path().string());
    }
    void TearDown() override { engine::Resources::SetRoot(""); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "AssetBundles");
        std::ofstream(folder.path() / "AssetBundles" / (name + ".json")) << text;
    }

    engine::CapturingLogSink log;
    engine::TempFolder folder{"tovarin-bundles"};
    engine::Player player;
};

TEST_F(AbManagerTest, ABundleLoadsWithItsDependenciesOnce) {
    AbManager* manager = AbManager::GetInstance();
    EXPECT_EQ(manager->LoadRes("ui", "Title"), R"({"text":"Hi"})");
    // The count is "ui", "fonts" and "icons"; the main bundle is held in mainAb and is not in this
    // map.
    EXPECT_EQ(manager->abDic.size(), 3u);
    ASSERT_NE(manager->mainAb, nullptr);
    auto fonts = manager->abDic["fonts"];
    manager->LoadMainAB("ui");
    // Equal pointers show that the second load kept the cached bundle and did not read it again.
    EXPECT_EQ(manager->abDic["fonts"], fonts);
    EXPECT_EQ(manager->LoadRes("icons", "Coin"), "\"coin.png\"");
    manager->Unload("ui");
    EXPECT_EQ(manager->abDic.count("ui"), 0u);
    manager->ClearAb();
    EXPECT_TRUE(manager->abDic.empty());
    EXPECT_EQ(manager->mainAb, nullptr);
}

TEST_F(AbManagerTest, MissingBundlesAndAssetsGiveNothing) {
    AbManager* manager = AbManager::GetInstance();
    // Here the bundle loads and only the asset is missing; in the next line the bundle itself is.
    EXPECT_EQ(manager->LoadRes("ui", "Nope"), std::nullopt);
    EXPECT_EQ(manager->LoadRes("sounds", "Boom"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AbManager: there is no bundle sounds"));
    EXPECT_EQ(manager->LoadRes("../secret", "x"), std::nullopt);
}

TEST_F(AbManagerTest, AnAsyncLoadHandsTheAssetOverOnALaterFrame) {
    std::string got;
    AbManager::GetInstance()->LoadResAsync("icons", "Coin",
                                           [&got](const std::string& asset) { got = asset; });
    // The routine waits for the next frame before it calls the action, so nothing may arrive
    // inside the call, even for a bundle that is ready.
    EXPECT_TRUE(got.empty());
    player.StepFrames(2, 0.1f);
    EXPECT_EQ(got, "\"coin.png\"");
}

}  // namespace
}  // namespace Tovarin
