/*
 * Turns the styles JSON into style objects, resolving troop types against the army content and
 * models against the animation content while reading. The parser descends from document to style
 * to side to entry, and each level checks its allowed keys and passes down the field path that
 * error messages use. Models become templates that build their objects later. Scenery is known
 * only by name at this stage, so BindLocations has to run afterwards to attach the scene's
 * objects.
 */
#include "battle/styles/game_styles_content.h"

#include <map>
#include <memory>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "engine/anim/clip_player.h"
#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "engine/render/renderer.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;

// Lives for one Parse call and keeps references to both contents, which must outlive it. The
// template cache belongs to it as well, so two separate parses do not share templates.
class StylesParser {
  public:
    StylesParser(const std::string& source, const AnimationContent& animations, const ArmyContent& army)
        : read(source), animations(animations), army(army) {}

    std::vector<GameStylePtr> Parse(std::string_view text) {
        Json document = read.ParseDocument(text);
        read.Object(document, "");
        read.OnlyKeys(document, "", {"styles"});
        const Json& list = read.Array(read.Member(document, "styles", "styles"), "styles");
        // The parser relies on Fail not returning, here and below: further down, type is
        // dereferenced right after its null check.
        if (list.empty()) read.Fail("styles", "must not be empty");
        std::vector<GameStylePtr> styles;
        for (size_t i = 0; i < list.size(); ++i) {
            GameStylePtr style = Style(list[i], Reader::Index("styles", i));
            // Compares with the styles already accepted, so the error points at the later one: for
            // names A, B, A it is reported at index 2. FindStyle returns the first match, so a
            // second style of the same name could never be found.
            for (const GameStylePtr& other : styles)
                if (other->name() == style->name())
                    read.Fail(Reader::Index("styles", i) + ".name",
                              "duplicate style " + Reader::Quote(style->name()));
            styles.push_back(std::move(style));
        }
        return styles;
    }

  private:
    GameStylePtr Style(const Json& value, const std::string& field) {
        read.Object(value, field);
        read.OnlyKeys(value, field,
                      {"name", "location", "playerArmyStyle", "botArmyStyle", "neutralArmyStyle"});
        auto style = std::make_shared<GameStyle>();
        style->set_name(read.Name(read.Member(value, field + ".name", "name"), field + ".name"));
        // Optional: when absent, locationName stays empty and BindLocations passes the style by.
        if (value.contains("location"))
            style->locationName = read.Name(value["location"], field + ".location");
        for (const char* key : {"playerArmyStyle", "botArmyStyle", "neutralArmyStyle"}) {
            std::string sideField = Reader::Join(field, key);
            ArmyStylePtr side = Army(read.Member(value, sideField, key), sideField);
            // The key is a char pointer, so it is wrapped in a string_view to compare the text and
            // not the addresses.
            if (std::string_view(key) == "playerArmyStyle")
                style->playerArmyStyle = side;
            else if (std::string_view(key) == "botArmyStyle")
                style->botArmyStyle = side;
            else
                style->neutralArmyStyle = side;
        }
        return style;
    }

    ArmyStylePtr Army(const Json& value, const std::string& field) {
        read.Object(value, field);
        read.OnlyKeys(value, field, {"name", "setup"});
        auto style = std::make_shared<ArmyStyle>();
        style->set_name(read.Name(read.Member(value, field + ".name", "name"), field + ".name"));
        const std::string setupField = field + ".setup";
        const Json& setup = read.Array(read.Member(value, setupField, "setup"), setupField);
        for (size_t i = 0; i < setup.size(); ++i) {
            const std::string entryField = Reader::Index(setupField, i);
            read.Object(setup[i], entryField);
            read.OnlyKeys(setup[i], entryField, {"unitType", "model"});
            const std::string typeField = entryField + ".unitType";
            std::string typeName = read.Name(read.Member(setup[i], typeField, "unitType"), typeField);
            // The name is replaced by the army content's own info object. ArmyStyle::FindTemplate
            // matches by address, so lookups have to use that same object.
            const ArmyContent::UnitType* type = army.FindType(typeName);
            if (!type) read.Fail(typeField, "unknown troop or hero type " + Reader::Quote(typeName));
            // FindTemplate stops at the first entry of a type, so a second one would never be
            // used; it is refused within a side, while other sides may list the same type.
            for (const ArmyStyle::ArmySetup& entry : style->setup)
                if (entry.unitType == type->info)
                    read.Fail(typeField, "duplicate type " + Reader::Quote(typeName));
            const std::string modelField = entryField + ".model";
            std::string model = read.Name(read.Member(setup[i], modelField, "model"), modelField);
            if (!animations.FindModel(model)) read.Fail(modelField, "unknown model " + Reader::Quote(model));
            // The label is left empty here and filled for all entries by OnValidate after the
            // loop; type "Archer" with model "ArcherBlue" becomes "Archer: ArcherBlue".
            style->setup.push_back(ArmyStyle::ArmySetup{"", type->info, ModelTemplate(model)});
        }
        style->OnValidate();
        return style;
    }

    // One template per model, shared by every style that uses it, so they share one pool.
    engine::Template ModelTemplate(const std::string& model) {
        auto found = templates.find(model);
        if (found != templates.end()) return found->second;
        engine::Template made = GameStylesContent::MakeModelTemplate(animations, model);
        templates.emplace(model, made);
        return made;
    }

    Reader read;
    const AnimationContent& animations;
    const ArmyContent& army;
    std::map<std::string, engine::Template> templates;
};

}  // namespace

std::filesystem::path GameStylesContent::DefaultFile() {
    return engine::ContentRoot() / "styles" / "styles.json";
}

GameStylesContent GameStylesContent::LoadFile(const std::filesystem::path& file,
                                              const AnimationContent& animations, const ArmyContent& army) {
    // The path doubles as the source name handed to the reader.
    return Parse(Reader::ReadFile(file), file.string(), animations, army);
}

GameStylesContent GameStylesContent::LoadDefault(const AnimationContent& animations,
                                                 const ArmyContent& army) {
    return LoadFile(DefaultFile(), animations, army);
}

GameStylesContent GameStylesContent::Parse(std::string_view text, const std::string& source,
                                           const AnimationContent& animations, const ArmyContent& army) {
    GameStylesContent content;
    // The parser is a temporary that ends with this statement. The styles survive it because they
    // hold shared pointers and templates of their own.
    content.styles_ = StylesParser(source, animations, army).Parse(text);
    return content;
}

// Reads the model once, now, and returns a template whose builder runs later for each object made.
// The builder captures its values by copy, so it does not use the reference to the model after
// this call.
engine::Template GameStylesContent::MakeModelTemplate(const AnimationContent& animations,
                                                      const std::string& model) {
    const AnimationContent::Model& found = animations.GetModel(model);
    bool clips = found.animatorType == AnimatorAbility::AnimatorType::ClipAnimation;
    AnimatorAbility::AnimatorType type = found.animatorType;
    auto list = found.animations;
    // The two kinds of model differ here: clip models get a ClipPlayer and no material from this
    // code, while the others get the shared atlas material and no ClipPlayer.
    std::shared_ptr<engine::Material> material = clips ? nullptr : animations.AtlasMaterial();
    return engine::Template(model, [clips, type, list, material](engine::GameObject& object) {
        auto* renderer = object.AddComponent<engine::MeshRenderer>();
        if (material) renderer->set_sharedMaterial(material);
        if (clips) object.AddComponent<engine::ClipPlayer>();
        // Added last, so the renderer and any clip player are already on the object when the
        // animator arrives.
        auto* animator = object.AddComponent<AnimatorAbility>();
        animator->animatorType = type;
        animator->animations = list;
    });
}

// Matches the exact name and returns null when no style has it.
GameStylePtr GameStylesContent::FindStyle(std::string_view name) const {
    for (const GameStylePtr& style : styles_)
        if (style->name() == name) return style;
    return nullptr;
}

// Asks find once per style with a location, even when two share a name, and overwrites the earlier
// binding, so it can be repeated for another scene.
void GameStylesContent::BindLocations(const std::function<engine::GameObject*(const std::string&)>& find) {
    for (const GameStylePtr& style : styles_) {
        if (style->locationName.empty()) continue;
        // Every style is made by Parse as a non-const object; only the scene's object is filled in here.
        const_cast<GameStyle&>(*style).location = find(style->locationName);
    }
}

}  // namespace Tovarin
