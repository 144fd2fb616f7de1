/*
 * Turns the JSON description of the game's sounds into checked content, and makes mixers and
 * sample banks from that content on request. Parse works through the mixer, the clips, the groups
 * and the music in that order, because groups and music refer to clips that must already be known.
 * Each fault throws at once, so a caller gets either complete content or none. FindClip and
 * FindGroup serve callers and also Parse itself, which uses them on the half-filled lists to spot
 * repeated names. Clips are shared objects: groups and music roles hold the same pointers as the
 * clip list.
 */
#include "shell/audio/audio_content.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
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

// Adds the checks particular to sounds to the general content reader. Each check takes the value
// together with its path in the document, so that Fail can name the exact field; Fail throws, and
// the code after a check may rely on it having passed.
class Reader : public engine::ContentReader {
  public:
    using ContentReader::ContentReader;

    // [min, max] with lo <= min <= max <= hi.
    engine::Vector2 Range(const Json& value, const std::string& field, float lo, float hi,
                          bool loOpen) const {
        // The shape is checked first, because the two reads below need both elements to exist.
        if (!value.is_array() || value.size() != 2) Fail(field, "must be [minimum, maximum]");
        float min = Number(value[0], field + "[0]");
        float max = Number(value[1], field + "[1]");
        // Equal ends are accepted and fix the value: [1, 1] leaves nothing to chance. With the
        // order settled here, comparing only the minimum with `lo` and only the maximum with `hi`
        // is enough.
        if (min > max) Fail(field, "minimum is above maximum");
        // With `loOpen` the lower limit itself is refused. For a limit of 0, [0, 1] then fails at
        // element 0 while [0.1, 1] passes; without it [0, 1] is accepted.
        if (loOpen ? !(min > lo) : !(min >= lo))
            Fail(field + "[0]", std::string("must be ") + (loOpen ? "above " : "at least ") + Text(lo));
        if (max > hi) Fail(field + "[1]", "must be at most " + Text(hi));
        return {min, max};
    }

    // Reads a sound either as a tune, given by notes, or as a single tone, given by a frequency
    // and an optional slide; keys of the other form are refused. Keys that are left out keep the
    // values a fresh SynthRecipe has.
    engine::SynthRecipe Recipe(const Json& value, const std::string& field) const {
        const Json& sound = Object(value, field);
        OnlyKeys(
            sound, field,
            {"wave", "frequency", "slide", "noise", "volume", "seed", "envelope", "notes", "noteLength"});
        engine::SynthRecipe recipe;
        if (sound.contains("wave")) recipe.wave = Wave(sound["wave"], field + ".wave");
        // Must be read before the frequency check further down, which depends on the noise level.
        if (sound.contains("noise")) recipe.noise = Between(sound["noise"], field + ".noise", 0, 1);
        if (sound.contains("volume")) recipe.volume = Between(sound["volume"], field + ".volume", 0, 1);
        // The upper limit is the largest signed 32-bit number, so the cast to unsigned cannot
        // change the value.
        if (sound.contains("seed"))
            recipe.seed = static_cast<uint32_t>(Integer(sound["seed"], field + ".seed", 0, 2147483647));
        if (sound.contains("envelope")) Envelope(sound["envelope"], field + ".envelope", recipe);
        bool tune = sound.contains("notes");
        if (tune) {
            const Json& notes = Array(sound["notes"], field + ".notes");
            if (notes.empty()) Fail(field + ".notes", "must name at least one note");
            // A null entry is kept as an empty note and holds its place in the list: [60, null]
            // gives two entries, the second without a value.
            for (size_t i = 0; i < notes.size(); ++i)
                recipe.notes.push_back(
                    notes[i].is_null()
                        ? std::nullopt
                        : std::optional<int>(Integer(notes[i], Index(field + ".notes", i), 0, 127)));
            if (sound.contains("noteLength")) {
                recipe.noteLength = Number(sound["noteLength"], field + ".noteLength");
                if (!(recipe.noteLength > 0)) Fail(field + ".noteLength", "must be above 0");
            }
            for (const char* key : {"frequency", "slide"})
                if (sound.contains(key)) Fail(field + "." + key, "has no meaning with notes");
        } else {
            if (sound.contains("noteLength")) Fail(field + ".noteLength", "has no meaning without notes");
            // The noise level is at most 1, so only exactly 1 lets the frequency be left out; 0.99
            // still needs one. A frequency given along with pure noise is read and checked all the
            // same.
            if (sound.contains("frequency"))
                recipe.frequency = Hertz(sound["frequency"], field + ".frequency");
            else if (recipe.noise < 1)
                Fail(field + ".frequency", "missing (only pure noise needs none)");
            if (sound.contains("slide")) recipe.slide = Hertz(sound["slide"], field + ".slide");
        }
        return recipe;
    }

  private:
    static constexpr float kHighestHertz = 20000;

    // Both ends are allowed: for the limits 0 and 1, the values 0 and 1 pass and 1.5 fails.
    float Between(const Json& value, const std::string& field, float lo, float hi) const {
        float number = Number(value, field);
        if (number < lo || number > hi) Fail(field, "must be from " + Text(lo) + " to " + Text(hi));
        return number;
    }

    // Zero is refused here, unlike in Between, while the upper limit itself is accepted.
    float Hertz(const Json& value, const std::string& field) const {
        float number = Number(value, field);
        if (!(number > 0) || number > kHighestHertz)
            Fail(field, "must be above 0 and at most " + Text(kHighestHertz) + " Hz");
        return number;
    }

    // The match is exact, so "Sine" with a capital letter is refused. No return follows Fail
    // because it does not come back.
    engine::SynthWave Wave(const Json& value, const std::string& field) const {
        std::string name = Name(value, field);
        for (auto [text, wave] :
             {std::pair{"sine", engine::SynthWave::Sine}, std::pair{"square", engine::SynthWave::Square},
              std::pair{"triangle", engine::SynthWave::Triangle}, std::pair{"saw", engine::SynthWave::Saw}})
            if (name == text) return wave;
        Fail(field, "must be \"sine\", \"square\", \"triangle\" or \"saw\"");
    }

    // [attack, decay, sustain, release]: seconds, except sustain, a level 0..1.
    void Envelope(const Json& value, const std::string& field, engine::SynthRecipe& recipe) const {
        // The position alone gives each number its meaning, so all four are required. Each is then
        // checked under its index: [0, 0, 2, 0] fails at element 2, the level, although 2 would do
        // as a time.
        if (!value.is_array() || value.size() != 4) Fail(field, "must be [attack, decay, sustain, release]");
        recipe.attack = Between(value[0], Index(field, 0), 0, 60);
        recipe.decay = Between(value[1], Index(field, 1), 0, 60);
        recipe.sustain = Between(value[2], Index(field, 2), 0, 1);
        recipe.release = Between(value[3], Index(field, 3), 0, 60);
    }

    // Shortens a number for error messages. std::to_string writes six decimals, so 20000 starts as
    // "20000.000000"; the zeros are dropped back to the point and then the point itself, leaving
    // "20000". The point also stops the loop from eating the zeros of the whole part. 0.5 comes
    // out as "0.5".
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
};

}  // namespace

std::filesystem::path AudioContent::ContentRoot() {
    return engine::ContentRoot();
}

std::filesystem::path AudioContent::DefaultFile() {
    return ContentRoot() / "audio" / "audio.json";
}

AudioContent AudioContent::LoadDefault() {
    return LoadFile(DefaultFile());
}

AudioContent AudioContent::LoadFile(const std::filesystem::path& file) {
    // The path becomes the source name, so messages about the content begin with the file they
    // came from.
    return Parse(Reader::ReadFile(file), file.string());
}

AudioContent AudioContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    Json root = r.ParseDocument(text);
    if (!root.is_object()) throw engine::ContentError(source + ": must be a JSON object");
    // Unknown keys are faults at every level that has a fixed set of keys. A misspelled optional
    // key is therefore reported instead of quietly leaving its default in force.
    r.OnlyKeys(root, "", {"mixer", "clips", "groups", "music"});

    AudioContent content;
    content.source_ = source;

    // ---- mixer ----
    const Json& mixer = r.Object(r.Member(root, "mixer", "mixer"), "mixer");
    r.OnlyKeys(mixer, "mixer", {"name", "groups", "parameters", "musicGroup", "sfxGroup"});
    MixerLayout& layout = content.mixer_;
    layout.name = mixer.contains("name") ? r.Name(mixer["name"], "mixer.name") : std::string("MainMixer");
    // Master counts as known from the start, so groups may use it as parent without the file
    // listing it. A listed group of that name is refused as a repeat, and Master does not enter
    // the layout's own group list.
    std::set<std::string> groupNames{"Master"};
    const Json& mixerGroups = r.Array(r.Member(mixer, "mixer.groups", "groups"), "mixer.groups");
    for (size_t i = 0; i < mixerGroups.size(); ++i) {
        std::string field = Reader::Index("mixer.groups", i);
        const Json& entry = r.Object(mixerGroups[i], field);
        r.OnlyKeys(entry, field, {"name", "parent"});
        MixerGroup group;
        group.name = r.Name(r.Member(entry, field + ".name", "name"), field + ".name");
        group.parent =
            entry.contains("parent") ? r.Name(entry["parent"], field + ".parent") : std::string("Master");
        if (!groupNames.insert(group.name).second)
            r.Fail(field + ".name", "the group " + Reader::Quote(group.name) + " is named twice");
        // The group's own name is already in the set by now, so a group naming itself as parent
        // needs the second test. Accepting only parents listed earlier also rules out cycles and
        // gives the list the order MakeMixer relies on.
        if (!groupNames.count(group.parent) || group.parent == group.name)
            r.Fail(field + ".parent", "no earlier group " + Reader::Quote(group.parent));
        layout.groups.push_back(std::move(group));
    }
    // Parameters have a set of their own, so a parameter may carry the same name as a group.
    std::set<std::string> parameterNames;
    const Json& parameters = r.Array(r.Member(mixer, "mixer.parameters", "parameters"), "mixer.parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        std::string field = Reader::Index("mixer.parameters", i);
        const Json& entry = r.Object(parameters[i], field);
        r.OnlyKeys(entry, field, {"name", "group"});
        MixerParameter parameter;
        parameter.name = r.Name(r.Member(entry, field + ".name", "name"), field + ".name");
        parameter.group = r.Name(r.Member(entry, field + ".group", "group"), field + ".group");
        if (!parameterNames.insert(parameter.name).second)
            r.Fail(field + ".name", "the parameter " + Reader::Quote(parameter.name) + " is named twice");
        // All groups have been read by now, so their order does not matter here as it does for
        // parents.
        if (!groupNames.count(parameter.group))
            r.Fail(field + ".group", "no group " + Reader::Quote(parameter.group));
        layout.parameters.push_back(std::move(parameter));
    }
    // Checked after the loop because the two may stand anywhere in the list. With an empty list,
    // MusicVolume is the one reported.
    for (const char* required : {"MusicVolume", "SFXVolume"})
        if (!parameterNames.count(required))
            r.Fail("mixer.parameters", "missing the parameter " + Reader::Quote(required));
    // The pointers let one loop fill both layout fields. Both keys are required, but they may name
    // the same group, and Master is accepted too.
    for (auto [key, target] :
         {std::pair{"musicGroup", &layout.musicGroup}, std::pair{"sfxGroup", &layout.sfxGroup}}) {
        std::string field = std::string("mixer.") + key;
        *target = r.Name(r.Member(mixer, field, key), field);
        if (!groupNames.count(*target)) r.Fail(field, "no group " + Reader::Quote(*target));
    }

    // ---- clips ----
    const Json& clips = r.Array(r.Member(root, "clips", "clips"), "clips");
    for (size_t i = 0; i < clips.size(); ++i) {
        std::string field = Reader::Index("clips", i);
        const Json& entry = r.Object(clips[i], field);
        r.OnlyKeys(entry, field, {"id", "length", "sound"});
        std::string id = r.Name(r.Member(entry, field + ".id", "id"), field + ".id");
        float length = r.Number(r.Member(entry, field + ".length", "length"), field + ".length");
        if (!(length > 0)) r.Fail(field + ".length", "must be above 0");
        // Looks among the clips read so far, so the second of two equal ids is the one reported.
        // This comes before the recipe is stored; otherwise a repeated id would overwrite the
        // first clip's recipe.
        if (content.FindClip(id)) r.Fail(field + ".id", "the clip " + Reader::Quote(id) + " is named twice");
        if (entry.contains("sound")) content.recipes_[id] = r.Recipe(entry["sound"], field + ".sound");
        content.clips_.push_back(engine::AudioClip::Create(id, length));
    }
    // Resolves an id to the clip object already in the list instead of making a new one. It can
    // only be used after the loop above has filled that list.
    auto knownClip = [&](const Json& value, const std::string& field) {
        std::string id = r.Name(value, field);
        AudioClipPtr clip = content.FindClip(id);
        if (!clip) r.Fail(field, "no clip " + Reader::Quote(id));
        return clip;
    };

    // ---- groups ----
    const Json& groups = r.Array(r.Member(root, "groups", "groups"), "groups");
    for (size_t i = 0; i < groups.size(); ++i) {
        std::string field = Reader::Index("groups", i);
        const Json& entry = r.Object(groups[i], field);
        r.OnlyKeys(entry, field, {"name", "clips", "pitchRandom", "volumeRandom", "playRandom"});
        // Open to changes while it is being filled; once moved into the list it is reachable only
        // as a pointer to const.
        auto group = std::make_shared<AudioClipsGroup>();
        group->name = r.Name(r.Member(entry, field + ".name", "name"), field + ".name");
        if (content.FindGroup(group->name))
            r.Fail(field + ".name", "the group " + Reader::Quote(group->name) + " is named twice");
        const Json& groupClips = r.Array(r.Member(entry, field + ".clips", "clips"), field + ".clips");
        if (groupClips.empty()) r.Fail(field + ".clips", "must name at least one clip");
        // Repeats are allowed here: a group listing the same clip twice keeps two entries.
        for (size_t j = 0; j < groupClips.size(); ++j)
            group->clips.push_back(knownClip(groupClips[j], Reader::Index(field + ".clips", j)));
        // A pitch of 0 would never end the clip; volumes are the source's 0..1.
        if (entry.contains("pitchRandom"))
            group->pitchRandom = r.Range(entry["pitchRandom"], field + ".pitchRandom", 0,
                                         std::numeric_limits<float>::max(), true);
        if (entry.contains("volumeRandom"))
            group->volumeRandom = r.Range(entry["volumeRandom"], field + ".volumeRandom", 0, 1, false);
        if (entry.contains("playRandom")) {
            group->playRandom = r.Number(entry["playRandom"], field + ".playRandom");
            if (group->playRandom < 0) r.Fail(field + ".playRandom", "must be at least 0");
        }
        content.groups_.push_back(std::move(group));
    }

    // ---- music ----
    const Json& music = r.Object(r.Member(root, "music", "music"), "music");
    // Role names are free, and none is required at load. A role that a caller needs but the file
    // lacks shows up only when Music is called with it.
    for (const auto& [role, value] : music.items()) {
        if (role.empty()) r.Fail("music", "a role must not be empty");
        content.music_[role] = knownClip(value, "music." + role);
    }
    return content;
}

AudioClipPtr AudioContent::FindClip(std::string_view id) const {
    for (const AudioClipPtr& clip : clips_)
        if (clip->id() == id) return clip;
    return nullptr;
}

AudioClipsGroupPtr AudioContent::FindGroup(std::string_view name) const {
    for (const AudioClipsGroupPtr& group : groups_)
        if (group->name == name) return group;
    return nullptr;
}

AudioClipPtr AudioContent::FindMusic(std::string_view role) const {
    // This map compares plain strings and cannot be searched with a string_view, hence the
    // temporary string. The recipe map has a transparent comparison and needs none.
    auto found = music_.find(std::string(role));
    return found == music_.end() ? nullptr : found->second;
}

AudioClipPtr AudioContent::Clip(std::string_view id) const {
    if (AudioClipPtr clip = FindClip(id)) return clip;
    throw engine::ContentError(source_ + ": clips: no clip \"" + std::string(id) + "\"");
}

AudioClipsGroupPtr AudioContent::Group(std::string_view name) const {
    if (AudioClipsGroupPtr group = FindGroup(name)) return group;
    throw engine::ContentError(source_ + ": groups: no group \"" + std::string(name) + "\"");
}

AudioClipPtr AudioContent::Music(std::string_view role) const {
    if (AudioClipPtr clip = FindMusic(role)) return clip;
    throw engine::ContentError(source_ + ": music." + std::string(role) + ": missing");
}

// Groups are added in layout order, which puts each parent before its children, and parameters
// follow once the groups they refer to exist. Every call builds a new mixer, so settings made on
// one do not carry over to another.
std::shared_ptr<engine::AudioMixer> AudioContent::MakeMixer() const {
    auto mixer = std::make_shared<engine::AudioMixer>(mixer_.name);
    for (const MixerGroup& group : mixer_.groups) mixer->AddGroup(group.name, group.parent);
    for (const MixerParameter& parameter : mixer_.parameters)
        mixer->ExposeParameter(parameter.name, parameter.group);
    return mixer;
}

// The pointer leads into this object's own map and must not outlive it.
const engine::SynthRecipe* AudioContent::FindRecipe(std::string_view id) const {
    auto found = recipes_.find(id);
    return found == recipes_.end() ? nullptr : &found->second;
}

engine::SynthRecipe AudioContent::DefaultRecipe() {
    engine::SynthRecipe recipe;
    recipe.wave = engine::SynthWave::Triangle;
    recipe.frequency = 660;
    recipe.volume = 0.4f;
    recipe.decay = 0.1f;
    recipe.sustain = 0.3f;
    recipe.release = 0.05f;
    return recipe;
}

// Synthesizes all the clips at once, so the time and memory needed grow with their number and with
// the sample rate. Sounds are stored under the clip's id, which Parse has made sure is unique.
std::shared_ptr<const engine::SoundBank> AudioContent::MakeSoundBank(int sampleRate) const {
    auto bank = std::make_shared<engine::SoundBank>();
    const engine::SynthRecipe fallback = DefaultRecipe();
    for (const AudioClipPtr& clip : clips_) {
        const engine::SynthRecipe* recipe = FindRecipe(clip->id());
        bank->Add(clip->id(), engine::Synthesize(recipe ? *recipe : fallback, clip->length(), sampleRate));
    }
    return bank;
}

}  // namespace Tovarin
