/*
 * Reads the flag's tuning from JSON into a plain value object, checking the fields on the way, and
 * copies the numeric part onto a live FlagAbility. Troop names are resolved against the army
 * content passed in, so that must be loaded first. A field that breaks a rule ends the load with
 * an error, so no half-filled result is handed out.
 */
#include "battle/team/flag_content.h"

#include <string>

#include "battle/team/flag_ability.h"
#include "engine/json/content_reader.h"
#include "engine/physics/layer_mask.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;

class Reader : public engine::ContentReader {
  public:
    using ContentReader::ContentReader;

    float Positive(const Json& object, const char* key) const {
        float number = Number(Member(object, key, key), key);
        // The negated comparison refuses NaN along with zero and negative numbers.
        if (!(number > 0)) Fail(key, "must be above 0");
        return number;
    }

    const ArmyContent::UnitType* Troop(const Json& object, const char* key, const ArmyContent& army) const {
        std::string name = Name(Member(object, key, key), key);
        const ArmyContent::UnitType* type = army.FindType(name);
        if (!type) Fail(key, "no troop type named " + Quote(name));
        // The army lookup can return a hero as well as a troop, so a hero's name is turned away
        // here.
        if (type->info && type->info->IsHero()) Fail(key, Quote(name) + " is a hero, not a troop type");
        return type;
    }
};

}  // namespace

std::filesystem::path FlagContent::DefaultFile() {
    return engine::ContentRoot() / "team" / kFile;
}

FlagContent FlagContent::Load(const std::filesystem::path& file, const ArmyContent& army) {
    // The reader keeps a reference to the name.
    const std::string source = file.string();
    Reader r(source);
    Json document = r.ParseDocument(Reader::ReadFile(file));
    r.Object(document, "");
    r.OnlyKeys(document, "", {"reloadTime", "reloadAccumulateTime", "warrior", "vipWarrior", "targetLayers"});
    FlagContent content;
    content.reloadTime = r.Positive(document, "reloadTime");
    content.reloadAccumulateTime = r.Positive(document, "reloadAccumulateTime");
    content.warrior = r.Troop(document, "warrior", army);
    content.vipWarrior = r.Troop(document, "vipWarrior", army);
    const Json& layers = r.Array(r.Member(document, "targetLayers", "targetLayers"), "targetLayers");
    // Each listed layer sets one bit: [3, 5] gives 8 | 32 = 40. A repeated layer changes nothing,
    // and an empty array leaves 0, which blocks no layer.
    for (size_t i = 0; i < layers.size(); ++i)
        content.targetLayer |=
            1 << r.Integer(layers[i], Reader::Index("targetLayers", i), 0, engine::LayerMask::layerCount - 1);
    return content;
}

FlagContent FlagContent::LoadDefault(const ArmyContent& army) {
    return Load(DefaultFile(), army);
}

void FlagContent::ApplyTo(FlagAbility& flag) const {
    flag.reloadTime = reloadTime;
    flag.reloadAccumulateTime = reloadAccumulateTime;
    flag.targetLayer = targetLayer;
}

}  // namespace Tovarin
