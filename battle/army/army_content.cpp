/*
 * Builds the battle's sides and its troop, hero and summon types from the JSON files of one
 * folder, checking each value as it is read. The Read functions below each turn one JSON value
 * into one struct and pass the field path along, so that a fault can be reported with its file and
 * place. LoadFolder runs them in a fixed order: sides come first because death effects refer to
 * them, then troops, heroes and the optional summons, which share one set of names. The type that
 * an ultimate calls in is looked up last, when the lists are full. Animation content must be
 * loaded beforehand, because the model of each type is checked against it.
 */
#include "battle/army/army_content.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "battle/animation/animation_content.h"
#include "engine/json/content_reader.h"
#include "engine/localization/localization.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;

// Adds this content's number ranges and name rule to the general reader. Each check takes the
// value and its field path, which is used only for the error message. The callers go straight on
// to use the value after a check, so they rely on Fail not returning.
class Reader : public engine::ContentReader {
  public:
    using ContentReader::ContentReader;

    // Used for keys that must be there; optional keys are tested with contains before they are
    // read. An empty field stands for the top level of the document.
    const Json& Field(const Json& object, const std::string& field, const char* key) const {
        return Member(object, Join(field, key), key);
    }

    float NotNegative(const Json& value, const std::string& field) const {
        float number = Number(value, field);
        // Zero passes here, unlike in Positive. Delays, move speed and the damage and defense
        // modifiers use this check, as 0 is a valid value for them.
        if (number < 0) Fail(field, "must not be negative");
        return number;
    }

    float Positive(const Json& value, const std::string& field) const {
        float number = Number(value, field);
        // Written as a negated comparison so that a NaN would be refused along with 0 and negative
        // numbers; number <= 0 would let it through.
        if (!(number > 0)) Fail(field, "must be above 0");
        return number;
    }

    int Count(const Json& value, const std::string& field) const {
        // Tested before Integer so that -5 is reported as negative instead of as out of range. A
        // value that is not an integer skips this test and is left to Integer. The upper limit of
        // 1000000000 fits a 32-bit int.
        if (value.is_number_integer() && value.get<long long>() < 0) Fail(field, "must not be negative");
        return Integer(value, field, 0, 1000000000);
    }

    // An asset name: the key of the type in saves and sheets, so no blanks.
    std::string AssetName(const Json& value, const std::string& field) const {
        std::string text = Name(value, field);
        // The cast matters: isspace is undefined for negative values, and the bytes of a non-ASCII
        // UTF-8 name are negative where char is signed.
        for (char c : text)
            if (std::isspace(static_cast<unsigned char>(c))) Fail(field, "must not contain blanks");
        return text;
    }
};

// A parsed file together with the path that error messages name. The Read functions hold
// references into json while they work, so a Document has to outlive the call it is passed to;
// what they return holds copies.
struct Document {
    std::string source;
    Json json;
};

Document ReadDocument(const std::filesystem::path& file) {
    Document document{file.string(), {}};
    std::string text = Reader::ReadFile(file);
    Reader reader(document.source);
    document.json = reader.ParseDocument(text);
    // The empty path means the root itself: a file whose root is a list or a plain value is
    // refused here, so the callers can look up keys at once.
    reader.Object(document.json, "");
    return document;
}

// Returns the sides in file order. Each is a shared object: death effects later point to these
// same instances, not to copies.
std::vector<CharactersGroupPtr> ReadSides(const Document& document) {
    Reader r(document.source);
    r.OnlyKeys(document.json, "", {"sides"});
    const Json& list = r.Array(r.Field(document.json, "", "sides"), "sides");
    if (list.empty()) r.Fail("sides", "must not be empty");
    std::vector<CharactersGroupPtr> sides;
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string field = Reader::Index("sides", i);
        const Json& entry = r.Object(list[i], field);
        r.OnlyKeys(entry, field, {"name", "color"});
        auto side = std::make_shared<CharactersGroup>();
        std::string name = r.AssetName(r.Field(entry, field, "name"), field + ".name");
        // insert reports false in second when the name is already in the set, which makes the
        // second holder of a name the one reported.
        if (!names.insert(name).second) r.Fail(field + ".name", "duplicate name " + Reader::Quote(name));
        side->set_name(name);
        std::string colorField = field + ".color";
        const Json& color = r.Array(r.Field(entry, field, "color"), colorField);
        // Must come before the loop, which reads exactly four elements; a shorter list would be
        // indexed past its end.
        if (color.size() != 4) r.Fail(colorField, "must be 4 numbers (red, green, blue, alpha)");
        float parts[4];
        for (size_t c = 0; c < 4; ++c) {
            std::string partField = Reader::Index(colorField, c);
            parts[c] = r.Number(color[c], partField);
            if (parts[c] < 0 || parts[c] > 1) r.Fail(partField, "must be from 0 to 1");
        }
        side->color = engine::Color(parts[0], parts[1], parts[2], parts[3]);
        sides.push_back(std::move(side));
    }
    return sides;
}

// Reads an attack whose allowed keys depend partly on its kind: blastRadius is accepted by
// OnlyKeys for every kind, and the kind decides further down whether it must be there or must be
// absent.
ArmyContent::Attack ReadAttack(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"kind", "range", "preAttackDelay", "postAttackDelay", "blastRadius"});
    ArmyContent::Attack attack;
    std::string kind = r.Name(r.Field(entry, field, "kind"), field + ".kind");
    if (kind == "Melee") {
        attack.kind = ArmyContent::AttackKind::Melee;
    } else if (kind == "Arrow") {
        attack.kind = ArmyContent::AttackKind::Arrow;
    } else if (kind == "Bomb") {
        attack.kind = ArmyContent::AttackKind::Bomb;
    } else {
        r.Fail(field + ".kind", "unknown attack kind " + Reader::Quote(kind) + " (Melee, Arrow or Bomb)");
    }
    attack.range = r.Positive(r.Field(entry, field, "range"), field + ".range");
    attack.preAttackDelay = r.NotNegative(r.Field(entry, field, "preAttackDelay"), field + ".preAttackDelay");
    attack.postAttackDelay =
        r.NotNegative(r.Field(entry, field, "postAttackDelay"), field + ".postAttackDelay");
    // Both delays are already known not to be negative, so the sum is 0 only when both are. 0 and
    // 0.5 pass; 0 and 0 fail, as an attack must take some time.
    if (!(attack.preAttackDelay + attack.postAttackDelay > 0))
        r.Fail(field + ".postAttackDelay", "the two delays must not both be 0");
    if (attack.kind == ArmyContent::AttackKind::Bomb) {
        attack.blastRadius = r.Positive(r.Field(entry, field, "blastRadius"), field + ".blastRadius");
    } else if (entry.contains("blastRadius")) {
        // Refused rather than ignored, so that a radius left on a Melee or Arrow entry is noticed.
        // For those kinds attack.blastRadius keeps its default.
        r.Fail(field + ".blastRadius", "only a Bomb attack has a blast radius");
    }
    return attack;
}

ArmyContent::Sounds ReadSounds(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"attack", "hit", "death"});
    ArmyContent::Sounds sounds;
    // All three sounds are optional. A missing key leaves the name in sounds at its default, while
    // a key that is present must hold a valid name.
    auto group = [&](const char* key, std::string& name) {
        if (entry.contains(key)) name = r.Name(entry[key], field + "." + key);
    };
    group("attack", sounds.attack);
    group("hit", sounds.hit);
    group("death", sounds.death);
    return sounds;
}

// Works in three steps: the kind selects its tuning keys, any key outside that selection is
// refused, and the selected keys are then read in one loop. A new kind needs its keys in the chain
// below, and a new key needs its own case in the loop, or its value would be checked and then
// dropped.
ArmyContent::Ultimate ReadUltimate(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    ArmyContent::Ultimate ultimate;
    ultimate.kind = r.Name(r.Field(entry, field, "kind"), field + ".kind");
    // The tuning each kind reads, besides kind, cooldown and sound.
    std::vector<const char*> keys;
    if (ultimate.kind == "Wizard")
        keys = {"radius", "stunTime"};
    else if (ultimate.kind == "Golem")
        keys = {"radius", "duration"};
    else if (ultimate.kind == "Mars")
        keys = {"radius"};
    else if (ultimate.kind == "Centaur")
        keys = {"defenseAdd", "duration"};
    else if (ultimate.kind == "Medusa")
        keys = {"stunTime"};
    else if (ultimate.kind == "Genie")
        keys = {"sheepTime"};
    else if (ultimate.kind == "Zeus")
        keys = {"squadAttacksPerLevel"};
    else if (ultimate.kind == "Barbarian")
        keys = {"radius", "throwDistance"};
    else if (ultimate.kind == "Knight")
        keys = {"spawnSquad"};
    else if (ultimate.kind == "Necromancer")
        keys = {"skeleton"};
    else
        r.Fail(field + ".kind", "unknown ultimate " + Reader::Quote(ultimate.kind));
    // The keys common to all kinds plus those of this kind. For a Golem that gives kind, cooldown,
    // sound, radius and duration, so a stunTime in its entry fails as not read by a Golem
    // ultimate.
    std::vector<const char*> allowed = {"kind", "cooldown", "sound"};
    allowed.insert(allowed.end(), keys.begin(), keys.end());
    for (const auto& member : entry.items()) {
        // A named variable, not a structured binding: older compilers cannot capture those.
        const std::string& key = member.key();
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; });
        if (!known) r.Fail(field + "." + key, "not read by a " + ultimate.kind + " ultimate");
    }
    ultimate.cooldown = r.Positive(r.Field(entry, field, "cooldown"), field + ".cooldown");
    if (entry.contains("sound")) ultimate.sound = r.Name(entry["sound"], field + ".sound");
    // Goes over the selected keys, not the entry's members. Each is fetched without a contains
    // test, so the tuning of a kind is mandatory, unlike sound.
    for (const char* key : keys) {
        std::string k = key;
        std::string keyField = field + "." + k;
        const Json& item = r.Field(entry, field, key);
        // The only list among the tuning keys. The order in the file is kept, so [2, 3, 5] gives 2
        // at level 0 and 5 at level 2; each count must be from 1 to 1000.
        if (k == "squadAttacksPerLevel") {
            // Indexed by the hero's level: an empty list would leave the chain nothing to read.
            const Json& counts = r.Array(item, keyField);
            if (counts.empty()) r.Fail(keyField, "needs at least one count (level 0)");
            for (size_t i = 0; i < counts.size(); ++i)
                ultimate.squadAttacksPerLevel.push_back(
                    r.Integer(counts[i], Reader::Index(keyField, i), 1, 1000));
            continue;
        }
        // Only the name can be kept here, since the type lists are not complete yet. LoadFolder
        // later finds the type and fills summonType. The continue keeps the name away from the
        // number check below.
        if (k == "spawnSquad" || k == "skeleton") {
            ultimate.summon = r.AssetName(item, keyField);
            continue;
        }
        // Every key that gets here is a single number above 0, and exactly one of the following
        // lines stores it. Fields that the kind does not use keep their defaults.
        float number = r.Positive(item, keyField);
        if (k == "radius") ultimate.radius = number;
        if (k == "duration") ultimate.duration = number;
        if (k == "defenseAdd") ultimate.defenseAdd = number;
        if (k == "stunTime") ultimate.stunTime = number;
        if (k == "sheepTime") ultimate.sheepTime = number;
        if (k == "throwDistance") ultimate.throwDistance = number;
    }
    return ultimate;
}

// Reads effects that may be tied to one side. An entry without "side" keeps a null side, while a
// name that is given but unknown is an error, so null can only mean that none was named.
std::vector<ArmyContent::DeathEffect> ReadDeathEffects(const Reader& r, const Json& value,
                                                       const std::string& field,
                                                       const std::vector<CharactersGroupPtr>& sides) {
    const Json& list = r.Array(value, field);
    std::vector<ArmyContent::DeathEffect> effects;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entryField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], entryField);
        r.OnlyKeys(entry, entryField, {"side", "effect"});
        ArmyContent::DeathEffect effect;
        if (entry.contains("side")) {
            std::string side = r.Name(entry["side"], entryField + ".side");
            // Side names are unique, so at most one matches and the loop needs no break. The
            // pointer is shared with the sides list, which allows comparing sides by identity.
            for (const CharactersGroupPtr& known : sides)
                if (known->name() == side) effect.side = known;
            if (!effect.side) r.Fail(entryField + ".side", "unknown side " + Reader::Quote(side));
        }
        effect.effect = r.AssetName(r.Field(entry, entryField, "effect"), entryField + ".effect");
        effects.push_back(std::move(effect));
    }
    return effects;
}

UnitStats ReadStats(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"health", "defense", "damage", "attackSpeed"});
    UnitStats stats;
    stats.health = r.Count(r.Field(entry, field, "health"), field + ".health");
    // Count lets 0 through, which is fine for defense and damage but not for health, hence the
    // extra test.
    if (stats.health == 0) r.Fail(field + ".health", "must be above 0");
    stats.defense = r.Count(r.Field(entry, field, "defense"), field + ".defense");
    stats.damage = r.Count(r.Field(entry, field, "damage"), field + ".damage");
    stats.attackSpeed = r.Positive(r.Field(entry, field, "attackSpeed"), field + ".attackSpeed");
    return stats;
}

// The setup is named after its type, so a type "Archer" gets "ArcherLevelsSetup". The modifiers
// keep their file order, and at least one is required.
std::shared_ptr<UnitLevelsSetup> ReadLevels(const Reader& r, const Json& value, const std::string& field,
                                            const std::string& typeName) {
    const Json& list = r.Array(value, field);
    if (list.empty()) r.Fail(field, "needs at least one level modifier");
    auto setup = std::make_shared<UnitLevelsSetup>();
    setup->set_name(typeName + "LevelsSetup");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entryField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], entryField);
        r.OnlyKeys(entry, entryField, {"healthModifier", "damageModifier", "defenseAddModifier"});
        UnitLevelsSetup::LevelModifier step;
        // Health must have a modifier above 0, whereas damage and defense may have 0.
        step.healthModifier =
            r.Positive(r.Field(entry, entryField, "healthModifier"), entryField + ".healthModifier");
        step.damageModifier =
            r.NotNegative(r.Field(entry, entryField, "damageModifier"), entryField + ".damageModifier");
        step.defenseAddModifier = r.NotNegative(r.Field(entry, entryField, "defenseAddModifier"),
                                                entryField + ".defenseAddModifier");
        setup->levelModifiers.push_back(step);
    }
    return setup;
}

std::vector<SquadInfo::SquadBuild> ReadFormations(const Reader& r, const Json& value,
                                                  const std::string& field) {
    const Json& list = r.Array(value, field);
    if (list.empty()) r.Fail(field, "needs at least one formation");
    std::vector<SquadInfo::SquadBuild> formations;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entryField = Reader::Index(field, i);
        const Json& flags = r.Array(list[i], entryField);
        // Guards the fixed loop below, which reads nine elements. The flag at position f goes into
        // slot f, so position 5 is the third flag of the second row.
        if (flags.size() != 9) r.Fail(entryField, "must be 9 flags (3 rows of 3)");
        SquadInfo::SquadBuild build;
        for (size_t f = 0; f < 9; ++f)
            build.squadBuilding[f] = r.Flag(flags[f], Reader::Index(entryField, f));
        formations.push_back(build);
    }
    return formations;
}

// An empty list is accepted and returned as such, because the caller decides: a hero type needs at
// least one spell, a troop type must have none.
std::vector<SquadInfo::SpellInfo> ReadSpells(const Reader& r, const Json& value, const std::string& field) {
    const Json& list = r.Array(value, field);
    std::vector<SquadInfo::SpellInfo> spells;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entryField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], entryField);
        r.OnlyKeys(entry, entryField, {"icon", "levelData"});
        SquadInfo::SpellInfo spell;
        spell.icon = r.Name(r.Field(entry, entryField, "icon"), entryField + ".icon");
        // Without levelData the spell's list stays empty. Its numbers have no range check, so
        // negative ones and 0 are allowed.
        if (entry.contains("levelData")) {
            std::string dataField = entryField + ".levelData";
            const Json& data = r.Array(entry["levelData"], dataField);
            for (size_t d = 0; d < data.size(); ++d)
                spell.levelData.push_back(r.Number(data[d], Reader::Index(dataField, d)));
        }
        spells.push_back(std::move(spell));
    }
    return spells;
}

// Reads troops, heroes and summons alike; heroes selects the rules on spells, ultimate and skill,
// and summons follow the troop rules. names is shared between the calls and grows with each, so a
// name used in an earlier file is refused in a later one.
std::vector<ArmyContent::UnitType> ReadTypes(const Document& document, const char* listKey, bool heroes,
                                             const AnimationContent& animations,
                                             const std::vector<CharactersGroupPtr>& sides,
                                             std::set<std::string>& names) {
    Reader r(document.source);
    // Each file holds its one list and nothing else at the top level, so a heroes list put into
    // the troops file is refused.
    r.OnlyKeys(document.json, "", {listKey});
    const Json& list = r.Array(r.Field(document.json, "", listKey), listKey);
    if (list.empty()) r.Fail(listKey, "must not be empty");
    std::vector<ArmyContent::UnitType> types;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string field = Reader::Index(listKey, i);
        const Json& entry = r.Object(list[i], field);
        r.OnlyKeys(
            entry, field,
            {"name", "index", "rare", "icon", "disabledIcon", "model", "unitStats", "attack", "moveSpeed",
             "levelModifiers", "squadLevels", "spells", "sounds", "deathEffects", "ultimate", "skill"});
        // Shorthands for a mandatory member of this entry and for the path of a key in it. member
        // returns a reference into the document, not a copy.
        auto member = [&](const char* key) -> const Json& { return r.Field(entry, field, key); };
        auto sub = [&](const char* key) { return field + "." + key; };

        std::string name = r.AssetName(member("name"), sub("name"));
        if (!names.insert(name).second) r.Fail(sub("name"), "duplicate name " + Reader::Quote(name));
        auto info = std::make_shared<SquadInfo>(name);
        info->index = r.Integer(member("index"), sub("index"), 0, 1000000);
        info->rare = r.Integer(member("rare"), sub("rare"), 0, 3);
        info->icon = r.Name(member("icon"), sub("icon"));
        info->disabledIcon = r.Name(member("disabledIcon"), sub("disabledIcon"));
        ArmyContent::UnitType type;
        type.model = r.Name(member("model"), sub("model"));
        // Checked at load so that a misspelt model is reported with its field here, not when a
        // unit of this type is first set up.
        if (!animations.FindModel(type.model))
            r.Fail(sub("model"), "unknown animation model " + Reader::Quote(type.model));
        info->unitStats = ReadStats(r, member("unitStats"), sub("unitStats"));
        type.attack = ReadAttack(r, member("attack"), sub("attack"));
        type.moveSpeed = r.NotNegative(member("moveSpeed"), sub("moveSpeed"));
        if (entry.contains("sounds")) type.sounds = ReadSounds(r, entry["sounds"], sub("sounds"));
        if (entry.contains("deathEffects"))
            type.deathEffects = ReadDeathEffects(r, entry["deathEffects"], sub("deathEffects"), sides);
        // Kept with the type because some faults can only be found after this function has
        // returned: LoadFolder uses both to report an unknown summon at the right hero.
        type.source = document.source;
        type.field = field;
        info->levelsSetup = ReadLevels(r, member("levelModifiers"), sub("levelModifiers"), name);
        info->squadLevels = ReadFormations(r, member("squadLevels"), sub("squadLevels"));
        // A hero must have spells, may have an ultimate and must not have a skill. For the other
        // lists an ultimate is refused, and a spells key is tolerated only when its list is empty.
        if (heroes) {
            info->spells = ReadSpells(r, member("spells"), sub("spells"));
            if (info->spells.empty()) r.Fail(sub("spells"), "a hero type needs at least one spell");
            if (entry.contains("ultimate"))
                type.ultimate = ReadUltimate(r, entry["ultimate"], sub("ultimate"));
            if (entry.contains("skill")) r.Fail(sub("skill"), "a hero type has no skill");
        } else if (entry.contains("ultimate")) {
            r.Fail(sub("ultimate"), "a troop type has no ultimate");
        } else if (entry.contains("spells")) {
            // Goes through the full reader instead of testing for emptiness alone, so that a value
            // that is not a list is reported as such.
            if (!ReadSpells(r, entry["spells"], sub("spells")).empty())
                r.Fail(sub("spells"), "a troop type has no spells");
        }
        if (!heroes && entry.contains("skill")) {
            const Json& skill = r.Object(entry["skill"], sub("skill"));
            // Only kind is checked here. The whole object is copied together with its file and
            // path, so the remaining keys can still be read and reported after the document is
            // gone.
            type.skill =
                ArmyContent::Skill{r.Name(r.Field(skill, sub("skill"), "kind"), sub("skill") + ".kind"),
                                   skill, document.source, sub("skill")};
        }
        type.info = std::move(info);
        types.push_back(std::move(type));
    }
    return types;
}

}  // namespace

std::filesystem::path ArmyContent::DefaultFolder() {
    return engine::ContentRoot() / "army";
}

// Either returns complete content or fails at the first fault; nothing half-filled reaches the
// caller. The order of the steps matters, since ReadTypes needs the finished sides and the summon
// lookup needs all the type lists.
ArmyContent ArmyContent::LoadFolder(const std::filesystem::path& folder, const AnimationContent& animations) {
    ArmyContent content;
    content.sides_ = ReadSides(ReadDocument(folder / kSidesFile));
    // One name space for troops and heroes: the name is the key in saves whichever list it is in.
    std::set<std::string> names;
    Document troops = ReadDocument(folder / kTroopsFile);
    content.troops_ = ReadTypes(troops, "troops", false, animations, content.sides_, names);
    // The temporary Document lives until the end of this statement, long enough for ReadTypes to
    // finish with its references.
    content.heroes_ =
        ReadTypes(ReadDocument(folder / kHeroesFile), "heroes", true, animations, content.sides_, names);
    // Optional: an army whose ultimates and skills call in no type of their own needs no summons file.
    if (std::filesystem::exists(folder / kSummonsFile))
        content.summons_ = ReadTypes(ReadDocument(folder / kSummonsFile), "summons", false, animations,
                                     content.sides_, names);
    // An ultimate calls in a troop or summon type, never a hero.
    for (UnitType& hero : content.heroes_) {
        // Skips heroes without an ultimate and those whose ultimate calls in nobody; only the
        // Knight and Necromancer kinds set summon.
        if (!hero.ultimate || hero.ultimate->summon.empty()) continue;
        Ultimate& ultimate = *hero.ultimate;
        // The pointer leads into one of the lists, so this must run after they have stopped
        // growing: adding to a vector can move its elements.
        const UnitType* called = content.FindType(ultimate.summon);
        // FindType also searches the heroes, so a match there has to be ruled out. Comparing
        // addresses shows whether the type found is an element of heroes_.
        bool isHero = std::any_of(content.heroes_.begin(), content.heroes_.end(),
                                  [&](const UnitType& h) { return &h == called; });
        if (!called || isHero) {
            // Both kinds store their name in the same member, so the key to blame is worked out
            // again from the kind.
            const char* key = ultimate.kind == "Knight" ? "spawnSquad" : "skeleton";
            Reader(hero.source)
                .Fail(hero.field + ".ultimate." + key,
                      "unknown troop or summon type " + Reader::Quote(ultimate.summon));
        }
        // Shares the info object instead of keeping called, which points into a list of this
        // content and would not outlast it.
        ultimate.summonType = called->info;
    }
    return content;
}

ArmyContent ArmyContent::LoadDefault(const AnimationContent& animations) {
    return LoadFolder(DefaultFolder(), animations);
}

// Lists the troops only, in file order; summons are left out. The vector is new on each call, but
// the infos in it are the shared ones.
std::vector<std::shared_ptr<SquadInfo>> ArmyContent::squadInfos() const {
    std::vector<std::shared_ptr<SquadInfo>> infos;
    for (const UnitType& type : troops_) infos.push_back(type.info);
    return infos;
}

std::vector<std::shared_ptr<SquadInfo>> ArmyContent::heroInfos() const {
    std::vector<std::shared_ptr<SquadInfo>> infos;
    for (const UnitType& type : heroes_) infos.push_back(type.info);
    return infos;
}

// An exact, case-sensitive match; null when no side has that name.
CharactersGroupPtr ArmyContent::FindSide(std::string_view name) const {
    for (const CharactersGroupPtr& side : sides_)
        if (side->name() == name) return side;
    return nullptr;
}

// Searches all three lists. Names are unique across them after LoadFolder, so the search order
// does not affect the result. The pointer leads into this object's own list and must not be kept
// beyond it; to hold on to a type for longer, share its info.
const ArmyContent::UnitType* ArmyContent::FindType(std::string_view name) const {
    for (const std::vector<UnitType>* list : {&troops_, &heroes_, &summons_})
        for (const UnitType& type : *list)
            if (type.info->name() == name) return &type;
    return nullptr;
}

// Summons are included although squadInfos and heroInfos leave them out, so going through those
// two lists instead would miss them.
void ArmyContent::EnableAll(engine::Localization& table) const {
    for (const std::vector<UnitType>* list : {&troops_, &heroes_, &summons_})
        for (const UnitType& type : *list) type.info->OnEnable(table);
}

}  // namespace Tovarin
