/*
 * Checks AnimationContent from three sides: the sample content loads with the expected values,
 * faulty input gives the exact error text, and an animator set up from content plays in a running
 * game. The small helpers wrap a fragment of JSON in an otherwise valid document, and ParseError
 * turns the exception into a string to compare. The tests read real files from the content folder,
 * so a change to the sample data can require a change here.
 */
#include "battle/animation/animation_content.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/animation/animation_test_fixture.h"
#include "engine/core/log.h"

namespace animation_test {
namespace {

using engine::ContentError;
using Tovarin::AnimationContent;

// The real content folder, which the atlas cases need in order to find characters_atlas.bin.
std::filesystem::path SampleFolder() {
    return AnimationContent::ContentRoot() / "animation";
}

std::string ParseError(const std::string& text) {
    engine::CapturingLogSink sink;  // the file layer logs what it cannot read
    try {
        // The source name is fixed, so the expected messages start the same on any machine; only
        // messages about the image carry a real path.
        AnimationContent::Parse(text, "animations.json", SampleFolder());
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    // Text that parses by mistake then shows up as a plain mismatch with the expected error.
    return "no error";
}

// A complete valid slice, so a case that uses it fails for the fault under test and not for its
// slice. It leaves out "loop", which is optional.
const char* const kSlice =
    R"({"startFrame": 0.1, "endFrame": 0.2, "duration": 1, "atlasStartFrame": 0, "atlasEndFrame": 0.5,
        "atlasVertexOffset": 0.25})";

// One model "M" with the given animations, over the kinds Idle and Run.
std::string WithAnimations(const std::string& animations, const std::string& modelExtra = "") {
    // `modelExtra` is pasted in front of "animations", so it must be a whole member ending in a
    // comma.
    return R"({"types": ["Idle", "Run"], "models": [{"name": "M", )" + modelExtra + R"("animations": [)" +
           animations + "]}]}";
}

std::string Idle(const std::string& slice) {
    // The name is always "A", so two of these in one model collide by name; that check comes
    // before the one for a repeated kind.
    return R"({"name": "A", "type": "Idle", "slice": )" + slice + "}";
}

std::string WithAtlas(const std::string& atlas) {
    // The two lists are empty but present, because Parse requires them before it gets to the
    // atlas.
    return R"({"types": [], "models": [], "atlas": )" + atlas + "}";
}

TEST(AnimationContentTest, TheSampleLoadsWithItsModelsAndAtlas) {
    AnimationContent content = AnimationContent::LoadDefault();
    EXPECT_EQ(content.types().size(), 8u);
    const AnimationContent::Model& swordsman = content.GetModel("Swordsman");
    EXPECT_EQ(swordsman.animatorType, AnimatorAbility::AnimatorType::TextureSlice);
    ASSERT_EQ(swordsman.animations.size(), 5u);
    // Compares pointers: the animation must hold the very object that Type returns, not just a
    // kind of the same name.
    EXPECT_EQ(swordsman.animations[0]->type, content.Type("Idle"));
    EXPECT_TRUE(swordsman.animations[0]->slice.loop);
    EXPECT_FALSE(swordsman.animations[2]->slice.loop);
    EXPECT_EQ(swordsman.animations[3]->slice.duration, 1.5f);

    const AnimationContent::Model& hero = content.GetModel("HeroMenuModel");
    EXPECT_EQ(hero.animatorType, AnimatorAbility::AnimatorType::ClipAnimation);
    EXPECT_EQ(hero.animations[0]->clip.wrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(hero.animations[1]->clip.wrapMode, engine::WrapMode::Once);
    EXPECT_EQ(hero.animations[2]->clip.length, 1.8f);

    ASSERT_NE(content.atlas(), nullptr);
    EXPECT_EQ(content.atlas()->name(), "CharactersAtlas");
    EXPECT_EQ(content.atlas()->atlasSize, 4);
    ASSERT_NE(content.atlas()->atlasBin, nullptr);
    // Four channels of four bytes make 16 bytes per texel, so the 4 x 4 image has 256 bytes.
    EXPECT_EQ(content.atlas()->atlasBin->size(), 4u * 4u * 16u);
    ASSERT_EQ(content.atlas()->materials.size(), 1u);
    EXPECT_EQ(content.atlas()->materials[0]->name(), "UnitsVertexAnimation");
    EXPECT_EQ(content.atlas()->materials[0]->shaderName(), "Tovarin/VertexAnimation");

    // The Find functions answer an unknown name with null, while GetModel throws for the same
    // name.
    EXPECT_EQ(content.FindModel("Archer"), nullptr);
    EXPECT_EQ(content.FindType("Walk"), nullptr);
    EXPECT_THROW(content.GetModel("Archer"), engine::ContentError);
}

TEST(AnimationContentTest, FaultsNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The path shared by the cases whose fault lies inside the first animation of the first model.
    const std::string at = "animations.json: models[0].animations[0]";
    // Only the first fault is reported, so several texts are incomplete beyond the one they test
    // and rely on the order of checks. The slice with startFrame 0.3 and endFrame 0.2 also lacks a
    // duration, but the frame order is checked first. An unknown kind is likewise found before its
    // empty slice is read. In the image cases the file stays at 256 bytes while the size varies:
    // the default 4096 needs 4096 * 4096 * 16 = 268435456 bytes, a size of 2 needs 2 * 2 * 16 =
    // 64.
    const Case cases[] = {
        {"[]", "animations.json: must be a JSON object"},
        {R"({"types": [], "models": [], "extra": 1})", "animations.json: extra: unknown field"},
        {R"({"types": []})", "animations.json: models: missing"},
        {R"({"types": ["Idle", "Idle"], "models": []})",
         "animations.json: types[1]: the kind \"Idle\" is named twice"},
        {R"({"types": [""], "models": []})", "animations.json: types[0]: must not be empty"},
        {WithAnimations(""), "animations.json: models[0].animations: must hold at least the base animation"},
        {WithAnimations(R"({"name": "A", "type": "Walk", "slice": {}})"),
         at + ".type: no kind \"Walk\" in types"},
        {WithAnimations(Idle(kSlice) + "," + Idle(kSlice)),
         "animations.json: models[0].animations[1].name: the animation \"A\" is named twice"},
        {WithAnimations(Idle(kSlice) + R"(, {"name": "B", "type": "Idle", "slice": )" + kSlice + "}"),
         "animations.json: models[0].animations[1].type: a second animation of the kind \"Idle\""},
        {WithAnimations(R"({"name": "A", "type": "Idle"})"), at + ".slice: missing"},
        {WithAnimations(Idle(R"({"startFrame": 0.1})")), at + ".slice.endFrame: missing"},
        {WithAnimations(Idle(R"({"startFrame": 0.3, "endFrame": 0.2})")),
         at + ".slice.endFrame: must not be below startFrame"},
        {WithAnimations(Idle(R"({"startFrame": 0.1, "endFrame": 0.2, "duration": 0})")),
         at + ".slice.duration: must be above 0"},
        {WithAnimations(Idle(R"({"startFrame": 0.1, "endFrame": 0.2, "duration": 1, "loop": 1})")),
         at + ".slice.loop: must be true or false"},
        {WithAnimations(Idle(R"({"startFrame": 0.1, "endFrame": 0.2, "duration": 1, "atlasStartFrame": 0,
                                 "atlasEndFrame": 0.5, "atlasVertexOffset": 1.5})")),
         at + ".slice.atlasVertexOffset: must be from 0 to 1"},
        {WithAnimations(Idle(R"({"startFrame": 0.1, "endFrame": 0.2, "duration": 1, "speed": 2})")),
         at + ".slice.speed: unknown field"},
        {WithAnimations(R"({"name": "A", "type": "Idle"})", R"("animatorType": "ClipAnimation", )"),
         at + ".clip: missing"},
        {WithAnimations(
             R"({"name": "A", "type": "Idle", "clip": {"name": "Idle", "length": 1, "wrapMode": "Ping"}})",
             R"("animatorType": "ClipAnimation", )"),
         at + ".clip.wrapMode: must be \"Once\", \"Loop\" or \"ClampForever\""},
        {WithAnimations(R"({"name": "A", "type": "Idle", "clip": {"name": "Idle", "length": -1}})",
                        R"("animatorType": "ClipAnimation", )"),
         at + ".clip.length: must be above 0"},
        {WithAnimations(Idle(kSlice), R"("animatorType": "Skinned", )"),
         "animations.json: models[0].animatorType: must be \"TextureSlice\" or \"ClipAnimation\""},
        {WithAtlas(R"({"atlasSize": 0})"), "animations.json: atlas.atlasSize: must be from 1 to 16384"},
        {WithAtlas(R"({"atlasSize": 4.5})"), "animations.json: atlas.atlasSize: must be a whole number"},
        {WithAtlas(R"({"materials": [{"name": "M"}]})"),
         "animations.json: atlas.materials[0].shader: missing"},
        {WithAtlas(R"({"atlasBin": "../audio/audio.json"})"),
         "animations.json: atlas.atlasBin: must be a file name beside animations.json"},
        {WithAtlas(R"({"atlasBin": "missing.bin"})"),
         "animations.json: atlas.atlasBin: cannot read " + (SampleFolder() / "missing.bin").string()},
        {WithAtlas(R"({"atlasBin": "characters_atlas.bin"})"),
         "animations.json: atlas.atlasBin: " + (SampleFolder() / "characters_atlas.bin").string() +
             " holds 256 bytes, an atlas of 4096 x 4096 needs 268435456"},
        {WithAtlas(R"({"atlasSize": 2, "atlasBin": "characters_atlas.bin"})"),
         "animations.json: atlas.atlasBin: " + (SampleFolder() / "characters_atlas.bin").string() +
             " holds 256 bytes, an atlas of 2 x 2 needs 64"},
    };
    // The input text is added to the failure output, since the cases have no names of their own.
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
    // Only the start is compared, because the part in brackets is not fixed by this test.
    EXPECT_TRUE(ParseError("{").starts_with("animations.json: not valid JSON ("));
}

TEST(AnimationContentTest, AMissingFileIsNamed) {
    // Captures what the file layer logs about the missing file, which is expected here.
    engine::CapturingLogSink sink;
    // EXPECT_THROW checks only the exception's type, so an inner try checks the message and then
    // passes the exception on.
    EXPECT_THROW(
        {
            try {
                AnimationContent::LoadFile(SampleFolder() / "nothing.json");
            } catch (const engine::ContentError& e) {
                EXPECT_EQ(std::string(e.what()),
                          (SampleFolder() / "nothing.json").string() + ": cannot be read");
                // Without this rethrow the outer check would see no exception and fail.
                throw;
            }
        },
        engine::ContentError);
}

// Joins the test framework's base with the shared animation fixture, whose game the test below
// steps through.
class AnimationContentInGameTest : public ::testing::Test, public AnimationFixture {};

TEST_F(AnimationContentInGameTest, AnAnimatorSetUpFromContentPlaysItsModel) {
    AnimationContent content = AnimationContent::LoadDefault();
    // The callback holds `content` by reference, so the content has to outlive the template's use;
    // declaring it first ensures that.
    engine::Template knight("Knight", [&content](engine::GameObject& root) {
        root.AddComponent<Tovarin::Character>();
        engine::GameObject* model = engine::GameObject::Create("Model", &root.transform());
        model->AddComponent<engine::MeshRenderer>();
        // Filled in while the template's object is being built, because the animator needs its
        // type and animations before it is constructed.
        content.SetUpAnimator(*model->AddComponent<AnimatorAbility>(), "Swordsman");
    });
    AnimatorAbility* animator = AnimatorOf(knight.Instantiate()->GetComponent<Tovarin::Character>());
    player.Step(kFrame);
    Setter health("Health");
    // The animation is requested by kind only; the next two checks show that it resolves to the
    // Swordsman's own Death animation and its length.
    animator->SetAnimation(&health, content.Type("Death").get(), 10, -1);
    EXPECT_EQ(animator->CurrentAnimation()->animation->name(), "Swordsman_Death");
    EXPECT_EQ(animator->CurrentAnimationLength(), 1.5f);

    // The atlas of the content feeds its material.
    content.atlas()->Load();
    // Parsing only stores the image bytes and creates the material, so the texture is looked for
    // after an explicit Load.
    EXPECT_NE(content.atlas()->materials[0]->GetTexture("_PosTex"), nullptr);
}

}  // namespace
}  // namespace animation_test
