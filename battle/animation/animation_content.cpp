/*
 * Reads the animation JSON into shared kinds, models and an optional atlas, and hands them out by
 * name. Parse works through the sections in a fixed order, kinds before models, because a model's
 * animations are resolved against the kinds already read. ReadSlice and ReadClip check the two
 * forms of animation data, and a fault ends the load by an exception, so a caller gets complete
 * content or none. Afterwards FindType and FindModel return null for an unknown name, while Type,
 * GetModel and SetUpAnimator throw.
 */
#include "battle/animation/animation_content.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/json/content_reader.h"
#include "engine/storage/persistent_files.h"

#ifndef TOVARIN_SOURCE_DIR
#define TOVARIN_SOURCE_DIR "."
#endif

namespace Tovarin {

namespace {

using Json = nlohmann::json;

class Reader : public engine::ContentReader {
  public:
    using ContentReader::ContentReader;

    // A texture coordinate.
    float Coordinate(const Json& value, const std::string& field) const {
        // Both ends are allowed: 0 and 1 are valid coordinates.
        float number = Number(value, field);
        if (number < 0 || number > 1) Fail(field, "must be from 0 to 1");
        return number;
    }
};

CharacterAnimation::AnimationTextureSlice ReadSlice(const Reader& r, const Json& value,
                                                    const std::string& field) {
    const Json& slice = r.Object(value, field);
    r.OnlyKeys(slice, field,
               {"startFrame", "endFrame", "duration", "loop", "atlasStartFrame", "atlasEndFrame",
                "atlasVertexOffset"});
    // Fetches a required key and reports its full path when it is absent, for example
    // "models[0].animations[0].slice.endFrame: missing".
    auto member = [&](const char* key) -> const Json& { return r.Member(slice, field + "." + key, key); };
    CharacterAnimation::AnimationTextureSlice s;
    s.startFrame = r.Coordinate(member("startFrame"), field + ".startFrame");
    s.endFrame = r.Coordinate(member("endFrame"), field + ".endFrame");
    // Equal values pass, so a slice may cover a single position.
    if (s.endFrame < s.startFrame) r.Fail(field + ".endFrame", "must not be below startFrame");
    s.duration = r.Number(member("duration"), field + ".duration");
    // Written as a negation so that a value that compares false with everything, such as NaN,
    // would be refused too.
    if (!(s.duration > 0)) r.Fail(field + ".duration", "must be above 0");
    // The key is tested first because operator[] on a const JSON object must not be used with a
    // key that is absent. Without the key the slice does not loop.
    s.loop = slice.contains("loop") ? r.Flag(slice["loop"], field + ".loop") : false;
    s.atlasStartFrame = r.Coordinate(member("atlasStartFrame"), field + ".atlasStartFrame");
    s.atlasEndFrame = r.Coordinate(member("atlasEndFrame"), field + ".atlasEndFrame");
    if (s.atlasEndFrame < s.atlasStartFrame)
        r.Fail(field + ".atlasEndFrame", "must not be below atlasStartFrame");
    s.atlasVertexOffset = r.Coordinate(member("atlasVertexOffset"), field + ".atlasVertexOffset");
    return s;
}

CharacterAnimation::AnimationClip ReadClip(const Reader& r, const Json& value, const std::string& field) {
    const Json& clip = r.Object(value, field);
    r.OnlyKeys(clip, field, {"name", "length", "wrapMode"});
    CharacterAnimation::AnimationClip c;
    c.name = r.Name(r.Member(clip, field + ".name", "name"), field + ".name");
    c.length = r.Number(r.Member(clip, field + ".length", "length"), field + ".length");
    if (!(c.length > 0)) r.Fail(field + ".length", "must be above 0");
    // Optional: without it the clip keeps the default wrap mode of AnimationClip.
    if (clip.contains("wrapMode")) {
        std::string mode = r.Name(clip["wrapMode"], field + ".wrapMode");
        // The spelling must match exactly; "loop" in lower case is refused like any unknown mode.
        if (mode == "Once") {
            c.wrapMode = engine::WrapMode::Once;
        } else if (mode == "Loop") {
            c.wrapMode = engine::WrapMode::Loop;
        } else if (mode == "ClampForever") {
            c.wrapMode = engine::WrapMode::ClampForever;
        } else {
            r.Fail(field + ".wrapMode", "must be \"Once\", \"Loop\" or \"ClampForever\"");
        }
    }
    return c;
}

// A plain file name beside the content file: content never points elsewhere.
bool IsPlainFileName(const std::string& name) {
    // Both separators are refused on every platform, so "../audio/audio.json" fails here. A NUL is
    // refused because C file functions would end the name there and open something else.
    return name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::filesystem::path AnimationContent::ContentRoot() {
    return engine::ContentRoot();
}

std::filesystem::path AnimationContent::DefaultFile() {
    return ContentRoot() / "animation" / "animations.json";
}

AnimationContent AnimationContent::LoadDefault() {
    return LoadFile(DefaultFile());
}

AnimationContent AnimationContent::LoadFile(const std::filesystem::path& file) {
    // The path serves twice: as the name in error messages, and through its parent folder as the
    // place where the atlas image is looked up.
    return Parse(Reader::ReadFile(file), file.string(), file.parent_path());
}

AnimationContent AnimationContent::Parse(std::string_view text, const std::string& source,
                                         const std::filesystem::path& folder) {
    Reader r(source);
    // The references taken below point into this document, so it has to live until the end of the
    // function.
    Json root = r.ParseDocument(text);
    // Thrown directly because there is no field to name yet.
    if (!root.is_object()) throw engine::ContentError(source + ": must be a JSON object");
    // Unknown keys are errors, so a misspelt optional key such as "atlas" is reported instead of
    // being silently left out.
    r.OnlyKeys(root, "", {"types", "models", "atlas"});

    AnimationContent content;
    content.source_ = source;

    // ---- types ----
    const Json& types = r.Array(r.Member(root, "types", "types"), "types");
    for (size_t i = 0; i < types.size(); ++i) {
        std::string field = Reader::Index("types", i);
        std::string name = r.Name(types[i], field);
        // Searches the kinds read so far, so the error names the later of two equal entries:
        // ["Idle", "Idle"] fails at types[1].
        if (content.FindType(name)) r.Fail(field, "the kind " + Reader::Quote(name) + " is named twice");
        // One object per kind, shared by the animations that use it, so a kind can be compared by
        // pointer.
        content.types_.push_back(std::make_shared<const CharacterAnimationType>(name));
    }

    // ---- models ----
    const Json& models = r.Array(r.Member(root, "models", "models"), "models");
    for (size_t i = 0; i < models.size(); ++i) {
        std::string field = Reader::Index("models", i);
        const Json& entry = r.Object(models[i], field);
        r.OnlyKeys(entry, field, {"name", "animatorType", "animations"});
        Model model;
        model.name = r.Name(r.Member(entry, field + ".name", "name"), field + ".name");
        // The model is added only at the end of its turn, so this finds earlier models and never
        // itself.
        if (content.FindModel(model.name))
            r.Fail(field + ".name", "the model " + Reader::Quote(model.name) + " is named twice");
        if (entry.contains("animatorType")) {
            std::string kind = r.Name(entry["animatorType"], field + ".animatorType");
            if (kind == "TextureSlice") {
                model.animatorType = AnimatorAbility::AnimatorType::TextureSlice;
            } else if (kind == "ClipAnimation") {
                model.animatorType = AnimatorAbility::AnimatorType::ClipAnimation;
            } else {
                r.Fail(field + ".animatorType", "must be \"TextureSlice\" or \"ClipAnimation\"");
            }
        }
        // Without "animatorType" the model keeps its TextureSlice default, which then makes a
        // slice compulsory below.
        bool clipMode = model.animatorType == AnimatorAbility::AnimatorType::ClipAnimation;

        std::string listField = field + ".animations";
        const Json& animations = r.Array(r.Member(entry, listField, "animations"), listField);
        // The first one is the base animation, so a model needs one.
        if (animations.empty()) r.Fail(listField, "must hold at least the base animation");
        // Both sets start empty for each model: two models may share an animation name or a kind,
        // one model may not repeat either.
        std::set<std::string> names;
        std::set<int> kinds;
        for (size_t j = 0; j < animations.size(); ++j) {
            std::string at = Reader::Index(listField, j);
            const Json& item = r.Object(animations[j], at);
            r.OnlyKeys(item, at, {"name", "type", "slice", "clip"});
            auto animation = std::make_shared<CharacterAnimation>(
                r.Name(r.Member(item, at + ".name", "name"), at + ".name"));
            if (!names.insert(animation->name()).second)
                r.Fail(at + ".name", "the animation " + Reader::Quote(animation->name()) + " is named twice");
            std::string kind = r.Name(r.Member(item, at + ".type", "type"), at + ".type");
            animation->type = content.FindType(kind);
            // Works only because the kinds were read before the models.
            if (!animation->type) r.Fail(at + ".type", "no kind " + Reader::Quote(kind) + " in types");
            // Lookups take the first animation of a kind; a second one could never play.
            if (!kinds.insert(animation->type->GetInstanceID()).second)
                r.Fail(at + ".type", "a second animation of the kind " + Reader::Quote(kind));
            // The data the model's mode plays is required, the other form is optional but still
            // checked when given. A TextureSlice model without a slice ends in "slice: missing";
            // one that also has a clip gets both.
            if (item.contains("slice") || !clipMode)
                animation->slice = ReadSlice(r, r.Member(item, at + ".slice", "slice"), at + ".slice");
            if (item.contains("clip") || clipMode)
                animation->clip = ReadClip(r, r.Member(item, at + ".clip", "clip"), at + ".clip");
            // Keeps the file's order, which is what makes the first entry the base animation.
            model.animations.push_back(std::move(animation));
        }
        content.models_.push_back(std::move(model));
    }

    // ---- atlas ----
    if (root.contains("atlas")) {
        const Json& entry = r.Object(root["atlas"], "atlas");
        r.OnlyKeys(entry, "atlas", {"name", "atlasSize", "atlasBin", "materials"});
        auto atlas = std::make_shared<AnimationsAtlas>();
        // The name falls back to a fixed one, so an atlas in use is never left unnamed.
        atlas->set_name(entry.contains("name") ? r.Name(entry["name"], "atlas.name")
                                               : std::string("AnimationsAtlas"));
        // Read before the image, whose expected byte count depends on it. Without the key the
        // default of AnimationsAtlas applies to that check.
        if (entry.contains("atlasSize"))
            atlas->atlasSize = r.Integer(entry["atlasSize"], "atlas.atlasSize", 1, engine::Texture::kMaxSize);
        if (entry.contains("materials")) {
            const Json& materials = r.Array(entry["materials"], "atlas.materials");
            std::set<std::string> names;
            for (size_t i = 0; i < materials.size(); ++i) {
                std::string field = Reader::Index("atlas.materials", i);
                const Json& item = r.Object(materials[i], field);
                r.OnlyKeys(item, field, {"name", "shader"});
                std::string name = r.Name(r.Member(item, field + ".name", "name"), field + ".name");
                if (!names.insert(name).second)
                    r.Fail(field + ".name", "the material " + Reader::Quote(name) + " is named twice");
                auto material = std::make_shared<engine::Material>(
                    r.Name(r.Member(item, field + ".shader", "shader"), field + ".shader"));
                material->set_name(name);
                atlas->materials.push_back(std::move(material));
            }
        }
        // Without an image the atlas is still valid content and its atlasBin is not set here.
        if (entry.contains("atlasBin")) {
            std::string file = r.Name(entry["atlasBin"], "atlas.atlasBin");
            if (!IsPlainFileName(file)) r.Fail("atlas.atlasBin", "must be a file name beside " + source);
            std::string path = (folder / file).string();
            // The string serves only as a byte container; nothing is decoded.
            std::optional<std::string> bytes = engine::File::ReadAllText(path);
            if (!bytes) r.Fail("atlas.atlasBin", "cannot read " + path);
            // Each side is widened before multiplying, since the product can outgrow an int. A
            // size of 4 with 16 bytes per texel gives 4 * 4 * 16 = 256; the largest size, 16384,
            // gives 4294967296.
            std::size_t expected = static_cast<std::size_t>(atlas->atlasSize) *
                                   static_cast<std::size_t>(atlas->atlasSize) *
                                   engine::Texture2D::BytesPerPixel(engine::TextureFormat::RGBAFloat);
            // The size must fit exactly: a longer file is refused just like a short one.
            if (bytes->size() != expected)
                r.Fail("atlas.atlasBin", path + " holds " + std::to_string(bytes->size()) +
                                             " bytes, an atlas of " + std::to_string(atlas->atlasSize) +
                                             " x " + std::to_string(atlas->atlasSize) + " needs " +
                                             std::to_string(expected));
            atlas->atlasBin = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
        }
        // Reached only after the checks above have passed.
        content.atlas_ = std::move(atlas);
    }
    return content;
}

// A plain search in file order; names are unique, so the first match is the only one.
std::shared_ptr<const CharacterAnimationType> AnimationContent::FindType(std::string_view name) const {
    for (const auto& type : types_)
        if (type->name() == name) return type;
    return nullptr;
}

// The pointer leads into models_, so it is valid only as long as this content lives and its list
// is unchanged.
const AnimationContent::Model* AnimationContent::FindModel(std::string_view name) const {
    for (const Model& model : models_)
        if (model.name == name) return &model;
    return nullptr;
}

std::shared_ptr<const CharacterAnimationType> AnimationContent::Type(std::string_view name) const {
    if (auto type = FindType(name)) return type;
    throw engine::ContentError(source_ + ": types: no kind \"" + std::string(name) + "\"");
}

// Returns a reference into models_ with the same lifetime limit as FindModel's pointer.
const AnimationContent::Model& AnimationContent::GetModel(std::string_view name) const {
    if (const Model* model = FindModel(name)) return *model;
    throw engine::ContentError(source_ + ": models: no model \"" + std::string(name) + "\"");
}

std::shared_ptr<engine::Material> AnimationContent::AtlasMaterial() const {
    // Covers both cases without a material: no atlas at all, and an atlas with an empty list.
    if (!atlas_ || atlas_->materials.empty()) return nullptr;
    return atlas_->materials.front();
}

void AnimationContent::SetUpAnimator(AnimatorAbility& animator, std::string_view model) const {
    // Looked up first, so an unknown model throws before the animator has been touched.
    const Model& found = GetModel(model);
    animator.animatorType = found.animatorType;
    animator.animations = found.animations;
}

}  // namespace Tovarin
