/*
 * Checks atlas loading with tiny images whose pixels encode their own coordinates, reading
 * "_PosTex" back from two materials, and checks which loader component becomes the instance. Tests
 * on the fixture own a Player, so the game counts as running; the one plain TEST has none and
 * shows that nothing loads then. The loader tests build objects from templates, then step the
 * player once before looking at the instance, its atlas and its object.
 */
#include "battle/animation/animations_atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/animation_test_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace animation_test {
namespace {

using Strings = std::vector<std::string>;

// size × size pixels of (x, y, 0.5, 1) as little-endian floats.
std::shared_ptr<const std::vector<std::uint8_t>> AtlasBytes(int size) {
    // Pixels go row by row, 16 bytes each, so size 2 gives 64 bytes and size 3 gives 144. Pixel
    // (1, 0) is (1, 0, 0.5, 1) and pixel (0, 1) is (0, 1, 0.5, 1), so a decode with swapped axes
    // would fail the checks.
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (float channel : {static_cast<float>(x), static_cast<float>(y), 0.5f, 1.0f}) {
                std::uint8_t raw[4];
                std::memcpy(raw, &channel, 4);  // the build machines are little-endian, like the format
                bytes.insert(bytes.end(), raw, raw + 4);
            }
        }
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The bytes fit the size given here; a test that wants a mismatch replaces atlasBin afterwards.
// The name is part of the expected error texts.
std::shared_ptr<Tovarin::AnimationsAtlas> MakeAtlas(int size = 2) {
    auto atlas = std::make_shared<Tovarin::AnimationsAtlas>();
    atlas->set_name("UnitsAtlas");
    atlas->atlasSize = size;
    atlas->atlasBin = AtlasBytes(size);
    atlas->materials = {std::make_shared<engine::Material>("VertexAnimation"),
                        std::make_shared<engine::Material>("VertexAnimationShadow")};
    return atlas;
}

std::shared_ptr<engine::Texture> PosTex(const engine::Material& material) {
    return material.GetTexture("_PosTex");
}

class AnimationsAtlasTest : public ::testing::Test {
  protected:
    // Members are constructed in declaration order, so the types are registered before the Player
    // exists. Keep this order.
    AnimationTestTypes types;
    engine::Player player;
};

TEST_F(AnimationsAtlasTest, PowerVRDevicesGetABilinearFloatRenderTextureCopy) {
    struct Case {
        const char* device;
        const char* vendor;
        bool renderTexture;
    };
    // One matching string is enough, whichever it is and in any letter case. The last row breaks
    // the word with a space and a hyphen, so it does not match.
    const Case cases[] = {
        {"Headless", "Tovarin", false},  {"PowerVR Rogue GE8320", "Imagination Technologies", true},
        {"Mali-G72", "ARM", false},      {"Rogue", "POWERVR", true},
        {"Some pOwErVr chip", "", true}, {"Power VR", "Power-VR", false},
    };
    for (const Case& c : cases) {
        // Set before Load, which reads both strings at the moment it runs.
        engine::SystemInfo::setGraphicsDeviceName(c.device);
        engine::SystemInfo::setGraphicsDeviceVendor(c.vendor);
        auto atlas = MakeAtlas();
        atlas->Load();
        SCOPED_TRACE(c.device);
        EXPECT_EQ(atlas->UseRenderTexture(), c.renderTexture);
        for (const auto& material : atlas->materials) {
            std::shared_ptr<engine::Texture> texture = PosTex(*material);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), 2);
            EXPECT_EQ(texture->GetPixel(1, 0).r, 1.0f);  // decoded, or copied from the decoded image
            EXPECT_EQ(texture->GetPixel(0, 1).g, 1.0f);
            EXPECT_EQ(texture->GetPixel(1, 1).b, 0.5f);
        }
        if (c.renderTexture) {
            ASSERT_NE(atlas->renderTextureAtlas, nullptr);
            EXPECT_EQ(atlas->atlas, nullptr);  // the float texture is dropped for the copy
            EXPECT_EQ(PosTex(*atlas->materials[0]), atlas->renderTextureAtlas);
            EXPECT_EQ(atlas->renderTextureAtlas->format(), engine::RenderTextureFormat::ARGBFloat);
            EXPECT_EQ(atlas->renderTextureAtlas->depth(), 0);
            EXPECT_EQ(atlas->renderTextureAtlas->filterMode(), engine::FilterMode::Bilinear);
            EXPECT_EQ(engine::RenderTexture::active(), atlas->renderTextureAtlas.get());
        } else {
            ASSERT_NE(atlas->atlas, nullptr);
            EXPECT_EQ(atlas->renderTextureAtlas, nullptr);
            EXPECT_EQ(PosTex(*atlas->materials[1]), atlas->atlas);
            EXPECT_EQ(atlas->atlas->format(), engine::TextureFormat::RGBAFloat);
            EXPECT_FALSE(atlas->atlas->mipChain());
            EXPECT_TRUE(atlas->atlas->linear());
        }
    }
}

TEST_F(AnimationsAtlasTest, ForcingTheFloatTextureReleasesTheEarlierCopy) {
    engine::SystemInfo::setGraphicsDeviceVendor("PowerVR");
    auto atlas = MakeAtlas();
    atlas->Load();
    // This second reference keeps the object alive after the atlas drops its own, so IsCreated can
    // show that the copy was really released and not just forgotten.
    std::shared_ptr<engine::RenderTexture> copy = atlas->renderTextureAtlas;
    ASSERT_TRUE(copy && copy->IsCreated());

    atlas->SetUseRenderTexture(false);
    EXPECT_FALSE(copy->IsCreated());
    EXPECT_EQ(atlas->renderTextureAtlas, nullptr);
    ASSERT_NE(atlas->atlas, nullptr);
    EXPECT_EQ(PosTex(*atlas->materials[0]), atlas->atlas);

    // Going back works because atlasBin is kept: each switch decodes the image anew instead of
    // converting the texture held before.
    atlas->SetUseRenderTexture(true);
    EXPECT_EQ(atlas->atlas, nullptr);
    ASSERT_NE(atlas->renderTextureAtlas, nullptr);
    EXPECT_EQ(PosTex(*atlas->materials[0]), atlas->renderTextureAtlas);
}

TEST_F(AnimationsAtlasTest, ABadImageOrNoImageLeavesTheMaterialsTexture) {
    // A marker texture: finding this same pointer on a material afterwards proves that the failed
    // load did not set anything.
    auto earlier = std::make_shared<engine::Texture2D>(1, 1);
    struct Case {
        int size;
        int bytesOf;        // the image is made for this size
        const char* error;  // null: nothing logged
    };
    // Too many bytes (3 * 3 * 16 = 144 against 64) and too few (64 against 4 * 4 * 16 = 256) are
    // both refused. Size 0 fails the range check first, so its message does not mention the byte
    // count.
    const Case cases[] = {
        {2, 3, "Animation atlas UnitsAtlas not loaded: atlasBin holds 144 bytes, an atlas of 2 x 2 needs 64"},
        {4, 2, "Animation atlas UnitsAtlas not loaded: atlasBin holds 64 bytes, an atlas of 4 x 4 needs 256"},
        {0, 2, "Animation atlas UnitsAtlas not loaded: atlasSize 0 is not 1 to 16384"},
        {2, 0, nullptr},  // no atlasBin
    };
    for (const Case& c : cases) {
        auto atlas = MakeAtlas(c.size);
        // A bytesOf of 0 means a null atlasBin, which makes Load return before any check and so
        // without an error.
        atlas->atlasBin = c.bytesOf > 0 ? AtlasBytes(c.bytesOf) : nullptr;
        for (const auto& material : atlas->materials) material->SetTexture("_PosTex", earlier);
        // Created anew for each case, so the messages compared are those of this one load.
        engine::CapturingLogSink sink;
        atlas->Load();
        EXPECT_EQ(sink.Texts(engine::LogLevel::Error), c.error ? Strings{c.error} : Strings{}) << c.size;
        EXPECT_EQ(PosTex(*atlas->materials[0]), earlier);
        EXPECT_EQ(atlas->atlas, nullptr);
        EXPECT_EQ(atlas->renderTextureAtlas, nullptr);
    }
}

// Not on the fixture, whose Player would have the game running. The forced flag is still recorded,
// which is why the last check expects true although no texture exists.
TEST(AnimationsAtlasOutsideTheGameTest, NothingIsLoadedWhileTheGameDoesNotRun) {
    auto atlas = MakeAtlas();
    atlas->Load();
    atlas->SetUseRenderTexture(true);
    EXPECT_EQ(PosTex(*atlas->materials[0]), nullptr);
    EXPECT_EQ(atlas->atlas, nullptr);
    EXPECT_EQ(atlas->renderTextureAtlas, nullptr);
    EXPECT_TRUE(atlas->UseRenderTexture());
}

// The atlas is assigned while the template builds the object, before its components wake, so the
// loader already has it in its Awake.
engine::GameObject* MakeLoader(const std::string& name, std::shared_ptr<Tovarin::AnimationsAtlas> atlas) {
    engine::Template loader(name, [name, atlas](engine::GameObject& object) {
        object.set_name(name);
        object.AddComponent<Tovarin::AnimationAtlasLoader>()->atlas = atlas;
    });
    return loader.Instantiate();
}

TEST_F(AnimationsAtlasTest, TheFirstLoaderLoadsOnceAndLaterOnesDestroyThemselves) {
    auto first = MakeAtlas();
    auto second = MakeAtlas();
    engine::GameObject* kept = MakeLoader("AtlasLoader", first);
    engine::GameObject* extra = MakeLoader("AtlasLoader2", second);
    // The raw pointer cannot be tested once the object is destroyed; the Ref turns false instead.
    engine::Ref<engine::GameObject> extraRef(extra);
    player.Step(kFrame);

    Tovarin::AnimationAtlasLoader* instance = Tovarin::AnimationAtlasLoader::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(&instance->gameObject(), kept);
    // The kept loader's object has moved to the persistent scene, so it does not belong to the
    // scene it was created in.
    EXPECT_EQ(&kept->scene(), &engine::SceneManager::Current().persistentScene());
    EXPECT_NE(PosTex(*first->materials[0]), nullptr);
    EXPECT_EQ(PosTex(*second->materials[0]), nullptr);
    EXPECT_FALSE(extraRef);
}

// Asks for the loader when its object wakes, before the loader's own Awake has made it the instance.
class LoaderProbe final : public engine::Behaviour {
  public:
    // Stays null if Awake finds no loader, which the test below would report.
    Tovarin::AnimationAtlasLoader* seen = nullptr;

  protected:
    void Awake() override { seen = Tovarin::AnimationAtlasLoader::Instance(); }
};

TEST_F(AnimationsAtlasTest, ALoaderNotYetAwakeIsFoundByTypeAndStaysTheInstance) {
    auto atlas = MakeAtlas();
    engine::Template loader("AtlasLoader", [atlas](engine::GameObject& object) {
        // Added ahead of the loader so that it wakes first. It can still find the loader, because
        // both components are in place before either one wakes.
        object.AddComponent<LoaderProbe>();
        object.AddComponent<Tovarin::AnimationAtlasLoader>()->atlas = atlas;
    });
    engine::GameObject* object = loader.Instantiate();
    engine::Ref<engine::GameObject> objectRef(object);
    // Read without stepping the player: Instantiate has already run the probe's Awake.
    Tovarin::AnimationAtlasLoader* found = object->GetComponent<LoaderProbe>()->seen;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, object->GetComponent<Tovarin::AnimationAtlasLoader>());

    // Found first, it wakes as the instance: it keeps its object and loads its atlas.
    player.Step(kFrame);
    // Guards against the loader taking itself for a duplicate, since an instance was already known
    // when its own Awake ran, and destroying its object.
    ASSERT_TRUE(objectRef);
    EXPECT_EQ(Tovarin::AnimationAtlasLoader::Instance(), found);
    EXPECT_NE(PosTex(*atlas->materials[0]), nullptr);
}

}  // namespace
}  // namespace animation_test
