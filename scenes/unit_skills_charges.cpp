/*
 * Turns the JSON tuning of the charge and teleport skills into a "Skill" child on a unit
 * blueprint. Each builder first wraps the tuning in a checked reader, then converts the values,
 * and last pushes a child whose lambda adds the ability and fills its fields. Faults therefore
 * surface while the builder runs, not when a unit is instantiated. The lambdas hold copies of the
 * finished values, so they do not depend on the tuning afterwards. The three running skills also
 * share one way of making their stun effect.
 */
#include "scenes/unit_skills_charges.h"

#include <string>
#include <vector>

#include "battle/charges/assassin_ability.h"
#include "battle/charges/charge_abilities.h"
#include "battle/effects/stun_effect_ability.h"
#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/particle_system.h"
#include "shell/audio/audio_content.h"

namespace Tovarin {

namespace {

using Json = engine::ContentReader::Json;

// The tint of a charged target while it is stunned.
const engine::Color kStunColor(1, 1, 0.4f, 0.5f);

struct Tuning {
    // Checking the keys before any value is read means that a misspelt optional key is reported
    // instead of being taken for an absent one. "kind" has to be in each list because the tuning
    // carries it too.
    Tuning(const ArmyContent::Skill& skill, std::initializer_list<const char*> keys)
        : reader(skill.source), json(skill.tuning), field(skill.field) {
        reader.OnlyKeys(json, field, keys);
    }

    // Written as !(value > 0) so that NaN fails along with zero and negative numbers.
    float Positive(const char* key) const {
        float value = reader.Number(reader.Member(json, Sub(key), key), Sub(key));
        if (!(value > 0)) reader.Fail(Sub(key), "must be above 0");
        return value;
    }

    // Reads [time, value] pairs in the order given. For [[0, 0], [2, 1]] the first pair passes,
    // and the second fails as "yPosCurve[1][0]" because its time 2 is above 1.
    engine::AnimationCurve Curve(const char* key) const {
        const Json& keys = reader.Array(reader.Member(json, Sub(key), key), Sub(key));
        if (keys.empty()) reader.Fail(Sub(key), "must have a key");
        std::vector<engine::Keyframe> frames;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = engine::ContentReader::Index(Sub(key), i);
            const Json& pair = reader.Array(keys[i], at);
            // Checked before the elements are read, so a pair of the wrong length is reported as a
            // whole, by its index.
            if (pair.size() != 2) reader.Fail(at, "must be [time, value]");
            float time = reader.Number(pair[0], at + "[0]");
            if (time < 0 || time > 1) reader.Fail(at + "[0]", "must be from 0 to 1");
            frames.emplace_back(time, reader.Number(pair[1], at + "[1]"));
        }
        return engine::AnimationCurve(std::move(frames));
    }

    // Empty when the key is absent.
    std::string OptionalName(const char* key) const {
        // Name refuses an empty string, so an empty result can only mean that the key is absent.
        return json.contains(key) ? reader.Name(json[key], Sub(key)) : std::string();
    }

    // Without audio content the result is null and the group is not looked up, but a malformed
    // name still fails because it is read first.
    AudioClipsGroupPtr Sound(const char* key, const AudioContent* audio) const {
        std::string name = OptionalName(key);
        if (name.empty() || !audio) return nullptr;
        AudioClipsGroupPtr group = audio->FindGroup(name);
        if (!group)
            reader.Fail(Sub(key), "unknown sound group " + engine::ContentReader::Quote(name) + " (not in " +
                                      audio->source() + ")");
        return group;
    }

    // The full path used in messages: field "skill" and key "runSpeed" give "skill.runSpeed".
    std::string Sub(const char* key) const { return engine::ContentReader::Join(field, key); }

    engine::ContentReader reader;
    // Refers to the skill's own JSON, so a Tuning must not outlive the skill it was made from.
    const Json& json;
    std::string field;
};

// The stun effect that the ability hands to its targets; only the time varies, the tint is the
// same for each unit type.
engine::Template StunTemplate(const std::string& name, float stunTime) {
    return engine::Template(name, [stunTime](engine::GameObject& object) {
        auto* stun = object.AddComponent<StunEffectAbility>();
        stun->stunTime = stunTime;
        stun->effectColor = kStunColor;
    });
}

}  // namespace

void BuildCavalrySkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                       UnitBlueprint& unit, const SkillContext&) {
    Tuning tuning(skill, {"kind", "runSpeed", "stunTime"});
    float runSpeed = tuning.Positive("runSpeed");
    // The unit's name keeps the effects apart: a type named "Cavalry" gets "CavalryStun".
    engine::Template stun = StunTemplate(type.info->name() + "Stun", tuning.Positive("stunTime"));
    unit.children.push_back({"Skill", [=](engine::GameObject& object) {
                                 auto* charge = object.AddComponent<CavalryAbility>();
                                 charge->runSpeed = runSpeed;
                                 charge->stunEffectTemplate = stun;
                             }});
}

void BuildGryphonRiderSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                            UnitBlueprint& unit, const SkillContext& context) {
    Tuning tuning(skill, {"kind", "runSpeed", "stunTime", "yPosCurve", "runSound"});
    float runSpeed = tuning.Positive("runSpeed");
    engine::Template stun = StunTemplate(type.info->name() + "Stun", tuning.Positive("stunTime"));
    engine::AnimationCurve curve = tuning.Curve("yPosCurve");
    // Null when the tuning names no sound or the context has no audio.
    AudioClipsGroupPtr sound = tuning.Sound("runSound", context.audio);
    unit.children.push_back({"Skill", [=](engine::GameObject& object) {
                                 auto* flight = object.AddComponent<GryphonRiderAbility>();
                                 flight->runSpeed = runSpeed;
                                 flight->stunEffectTemplate = stun;
                                 flight->yPosCurve = curve;
                                 flight->runSFX = sound;
                             }});
}

void BuildHarpySkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                     const SkillContext&) {
    // The same flight tuning as the gryphon rider's but without a sound, so a "runSound" here is
    // an unknown field.
    Tuning tuning(skill, {"kind", "runSpeed", "stunTime", "yPosCurve"});
    float runSpeed = tuning.Positive("runSpeed");
    engine::Template stun = StunTemplate(type.info->name() + "Stun", tuning.Positive("stunTime"));
    engine::AnimationCurve curve = tuning.Curve("yPosCurve");
    unit.children.push_back({"Skill", [=](engine::GameObject& object) {
                                 auto* flight = object.AddComponent<HarpyAbility>();
                                 flight->runSpeed = runSpeed;
                                 flight->stunEffectTemplate = stun;
                                 flight->yPosCurve = curve;
                             }});
}

void BuildAssassinSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                        const SkillContext& context) {
    Tuning tuning(skill, {"kind", "muzzleEffect", "spellSound"});
    // Member reports a missing key and Name an empty one, so the effect is required, unlike the
    // sound.
    std::string effect =
        tuning.reader.Name(tuning.reader.Member(tuning.json, tuning.Sub("muzzleEffect"), "muzzleEffect"),
                           tuning.Sub("muzzleEffect"));
    AudioClipsGroupPtr sound = tuning.Sound("spellSound", context.audio);
    // The effect's name serves as the template's name; the object itself gets just a particle
    // system.
    engine::Template muzzle(
        effect, [](engine::GameObject& object) { object.AddComponent<engine::ParticleSystem>(); });
    unit.children.push_back({"Skill", [=](engine::GameObject& object) {
                                 auto* assassin = object.AddComponent<AssassinAbility>();
                                 assassin->muzzleTemplate = muzzle;
                                 assassin->spellClip = sound;
                             }});
}

}  // namespace Tovarin
