/*
 * Exercises property ids, property blocks, the block, material and global lookup order, texture
 * encoding, blitting and the reported device names. Globals and device names belong to the running
 * Player, so the tests that set them create a Player first and their values do not reach the next
 * test. Textures and property blocks are also built on their own, without one.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "engine/time/player.h"

namespace engine {
namespace {

TEST(ShaderTest, PropertyIdsAreStableAndDistinct) {
    int blend = Shader::PropertyToID("_BlendStart");
    int frames = Shader::PropertyToID("_AnimationFrames");
    EXPECT_NE(blend, frames);
    EXPECT_GT(blend, 0);
    // The name is assembled at run time, so a matching id shows that names are compared by content
    // and not by address.
    EXPECT_EQ(Shader::PropertyToID(std::string("_Blend") + "Start"), blend);
    EXPECT_EQ(Shader::PropertyName(frames), "_AnimationFrames");
    // Ids start at 1, so 0 was never handed out and gives the empty name.
    EXPECT_EQ(Shader::PropertyName(0), "");
}

// Walks one block through its whole life: filling, overwriting, reading with the wrong type,
// changing an entry's type and clearing.
TEST(MaterialPropertyBlockTest, RecordsValuesByNameOrIdAndOverwrites) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    int dt = Shader::PropertyToID("_DT");
    auto texture = std::make_shared<Texture2D>(2, 2);
    block.SetFloat("_VertexOffset", 12.0f);
    block.SetVector(dt, Vector4(1, 2, 3, -1));
    block.SetColor("_BlendColor", Color(1, 0.5f, 0, 1));
    block.SetTexture("_PosTex", texture);
    block.SetFloat("_VertexOffset", 13.0f);  // overwrites, keeps its place

    EXPECT_FALSE(block.isEmpty());
    // Five sets leave four entries, because _VertexOffset was written twice and its second value
    // reused the first slot.
    ASSERT_EQ(block.values().size(), 4u);
    EXPECT_EQ(block.values()[0].id, Shader::PropertyToID("_VertexOffset"));
    EXPECT_EQ(block.GetFloat("_VertexOffset"), 13.0f);
    EXPECT_EQ(block.GetVector("_DT"), Vector4(1, 2, 3, -1));
    EXPECT_EQ(block.GetVector("_BlendColor"), Vector4(1, 0.5f, 0, 1));  // a colour reads as a vector
    EXPECT_EQ(block.GetTexture("_PosTex"), texture);
    // Missing values and values of another type read as empty.
    EXPECT_EQ(block.GetFloat("_Length"), 0.0f);
    // The id is present but holds a vector, so reading it as a float gives 0 instead of converting
    // a component.
    EXPECT_EQ(block.GetFloat(dt), 0.0f);
    EXPECT_FALSE(block.HasFloat(dt));
    EXPECT_EQ(block.GetTexture("_VertexOffset"), nullptr);

    // Has* asks whether an entry of that type exists, not whether its value is set, so a null
    // texture still counts as present.
    block.SetTexture("_VertexOffset", nullptr);  // a new type replaces the old value
    EXPECT_FALSE(block.HasFloat("_VertexOffset"));
    EXPECT_TRUE(block.HasTexture("_VertexOffset"));
    block.Clear();
    EXPECT_TRUE(block.isEmpty());
}

// Gives each test a fresh Player and a renderer on its own object. Renderer's constructor is
// protected, so a concrete subclass is added and used through the base pointer.
class RendererTest : public ::testing::Test {
  protected:
    RendererTest() {
        player.Step(0.02f);
        renderer = GameObject::Create("soldier")->AddComponent<SkinnedMeshRenderer>();
    }
    // Declared before the pointer and alive for the whole test, so globals set in the test body
    // have a Player to belong to.
    Player player;
    Renderer* renderer = nullptr;
};

// Each property is set in a different number of layers, so each lookup ends in a different one:
// _VertexOffset in the block, _Length in the material, _DT in the globals.
TEST_F(RendererTest, BlockOverridesMaterialWhichOverridesGlobals) {
    auto material = std::make_shared<Material>("Baked/Vertex");
    material->SetFloat("_Length", 2.0f);
    material->SetFloat("_VertexOffset", 5.0f);
    renderer->set_sharedMaterial(material);
    // This 9 is hidden by the material's 2.
    Shader::SetGlobalFloat("_Length", 9.0f);
    Shader::SetGlobalFloat("_DT", 7.0f);

    MaterialPropertyBlock block;
    // Reading from a renderer without a block gives an empty one, which is then filled and handed
    // back.
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_VertexOffset", 1.0f);
    renderer->SetPropertyBlock(block);
    block.SetFloat("_VertexOffset", 99.0f);  // the renderer kept its own copy

    int offset = Shader::PropertyToID("_VertexOffset");
    EXPECT_EQ(renderer->ResolveFloat(offset), 1.0f);
    EXPECT_EQ(renderer->ResolveFloat(Shader::PropertyToID("_Length")), 2.0f);
    EXPECT_EQ(renderer->ResolveFloat(Shader::PropertyToID("_DT")), 7.0f);
    // The override lives in the renderer alone; the shared material still holds its own 5.
    EXPECT_EQ(material->GetFloat(offset), 5.0f);  // no material copy was made

    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetFloat(offset), 1.0f);
    // Setting an empty block is how an override is removed, after which the material's 5 shows
    // through again.
    renderer->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(renderer->HasPropertyBlock());
    EXPECT_EQ(renderer->ResolveFloat(offset), 5.0f);
}

// Two pixels of four floats make 32 bytes. Every four bytes are one channel, lowest byte first: 00
// 00 00 C0 is 0xC0000000, which is -2.
TEST(TextureTest, DecodesLittleEndianFloatPixels) {
    Texture2D texture(2, 1, TextureFormat::RGBAFloat, false, true);
    const std::vector<std::uint8_t> bytes = {
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F,  // 1 -2 0 .5
        0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x80, 0xBF,
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x3F,  // 10 -1 3 1
    };
    texture.LoadRawTextureData(bytes);
    Color first = texture.GetPixel(0, 0);
    Color second = texture.GetPixel(1, 0);
    EXPECT_EQ(first.r, 1.0f);
    EXPECT_EQ(first.g, -2.0f);
    EXPECT_EQ(first.a, 0.5f);
    EXPECT_EQ(second.r, 10.0f);
    EXPECT_EQ(second.b, 3.0f);
    // Encoding must give back the very same bytes, including channels outside 0..1, which the
    // float format does not clamp.
    EXPECT_EQ(texture.GetRawTextureData(), bytes);
}

// 2 x 2 pixels at 16 bytes each need 64 bytes, so 63 and 65 miss by one on either side and 0
// covers an empty buffer.
TEST(TextureTest, RejectsABufferOfTheWrongSizeAndKeepsItsPixels) {
    Texture2D texture(2, 2, TextureFormat::RGBAFloat, false, true);
    texture.SetPixel(1, 1, Color(4, 4, 4, 4));
    for (size_t size : {size_t{0}, size_t{63}, size_t{65}}) {
        std::vector<std::uint8_t> bytes(size, 0);
        try {
            texture.LoadRawTextureData(bytes);
            // Reached only when the load did not throw; the size tells which case failed.
            ADD_FAILURE() << size;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(
                std::string(e.what()),
                "Texture2D.LoadRawTextureData: 2x2 RGBAFloat needs 64 bytes, got " + std::to_string(size));
        }
    }
    // The pixel set before the loop has survived all three failed loads.
    EXPECT_EQ(texture.GetPixel(1, 1).r, 4.0f);
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
}

// Follows a render target through its states: it holds no pixels until the blit creates it, and
// loses them again on release.
TEST(TextureTest, BlitCopiesIntoARenderTexture) {
    Player player;  // the render target belongs to the running game
    Texture2D source(2, 2, TextureFormat::RGBAFloat, false, true);
    source.SetPixel(1, 0, Color(0.25f, 8, 0, 1));
    RenderTexture target(4, 4, 0, RenderTextureFormat::ARGBFloat);
    target.set_filterMode(FilterMode::Bilinear);
    EXPECT_FALSE(target.IsCreated());
    // Reading before creation is an error rather than a black pixel.
    EXPECT_THROW(target.GetPixel(0, 0), std::logic_error);
    RenderTexture::set_active(&target);
    Graphics::Blit(source, target);
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(RenderTexture::active(), &target);
    // The centre of target pixel (3, 1) falls at 3.5 / 4 * 2 = 1.75 and 1.5 / 4 * 2 = 0.75 in the
    // source, which is pixel (1, 0). The value arrives unblended although the target's filter is
    // bilinear.
    EXPECT_EQ(target.GetPixel(3, 1).g, 8.0f);  // nearest source pixel (1, 0)
    // Target pixel (1, 1) maps to source (0, 0), which was never set and is still zero.
    EXPECT_EQ(target.GetPixel(1, 1).g, 0.0f);
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    // The active target is a static pointer to a local here, so it is cleared before the local
    // goes away.
    RenderTexture::set_active(nullptr);
}

TEST(SystemInfoTest, HeadlessDeviceUnlessTold) {
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Headless");
    EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Tovarin");
    {
        // The inner scope ends this Player, and the names set under it must go with it.
        Player player;
        SystemInfo::setGraphicsDeviceName("Tile GPU 9");
        SystemInfo::setGraphicsDeviceVendor("Example Devices");
        EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Tile GPU 9");
        EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Example Devices");
    }
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Headless");
    EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Tovarin");
}

}  // namespace
}  // namespace engine
