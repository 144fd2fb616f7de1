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

class Reader : public engine::ContentReader {
  public:
    using ContentReader::ContentReader;

    // [min, max] with lo <= min <= max <= hi.
    engine::Vector2 Range(const Json& value, const std::string& field, float lo, float hi,
                          bool loOpen) const {
        if (!value.is_array() || value.size() != 2) Fail(field, "must be [minimum, maximum]");
        float min = Number(value[0], field + "[0]");
        float max = Number(value[1], field + "[1]");
        if (min > max) Fail(field, "minimum is above maximum");
        if (loOpen ? !(min > lo) : !(min >= lo))
            Fail(field + "[0]", std::string("must be ") + (loOpen ? "above " : "at least ") + Text(lo));
        if (max > hi) Fail(field + "[1]", "must be at most " + Text(hi));
        return {min, max};
    }

  private:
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
    return Parse(Reader::ReadFile(file), file.string());
}

AudioContent AudioContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    Json root = r.ParseDocument(text);
    if (!root.is_object()) throw engine::ContentError(source + ": must be a JSON object");
    r.OnlyKeys(root, "", {"mixer", "clips", "groups", "music"});

    AudioContent content;
    content.source_ = source;

    // ---- mixer ----
    const Json& mixer = r.Object(r.Member(root, "mixer", "mixer"), "mixer");
    r.OnlyKeys(mixer, "mixer", {"name", "groups", "parameters", "musicGroup", "sfxGroup"});
    MixerLayout& layout = content.mixer_;
    layout.name = mixer.contains("name") ? r.Name(mixer["name"], "mixer.name") : std::string("MainMixer");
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
        if (!groupNames.count(group.parent) || group.parent == group.name)
            r.Fail(field + ".parent", "no earlier group " + Reader::Quote(group.parent));
        layout.groups.push_back(std::move(group));
    }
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
        if (!groupNames.count(parameter.group))
            r.Fail(field + ".group", "no group " + Reader::Quote(parameter.group));
        layout.parameters.push_back(std::move(parameter));
    }
    for (const char* required : {"MusicVolume", "SFXVolume"})
        if (!parameterNames.count(required))
            r.Fail("mixer.parameters", "missing the parameter " + Reader::Quote(required));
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
        r.OnlyKeys(entry, field, {"id", "length"});
        std::string id = r.Name(r.Member(entry, field + ".id", "id"), field + ".id");
        float length = r.Number(r.Member(entry, field + ".length", "length"), field + ".length");
        if (!(length > 0)) r.Fail(field + ".length", "must be above 0");
        if (content.FindClip(id)) r.Fail(field + ".id", "the clip " + Reader::Quote(id) + " is named twice");
        content.clips_.push_back(engine::AudioClip::Create(id, length));
    }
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
        auto group = std::make_shared<AudioClipsGroup>();
        group->name = r.Name(r.Member(entry, field + ".name", "name"), field + ".name");
        if (content.FindGroup(group->name))
            r.Fail(field + ".name", "the group " + Reader::Quote(group->name) + " is named twice");
        const Json& groupClips = r.Array(r.Member(entry, field + ".clips", "clips"), field + ".clips");
        if (groupClips.empty()) r.Fail(field + ".clips", "must name at least one clip");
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

std::shared_ptr<engine::AudioMixer> AudioContent::MakeMixer() const {
    auto mixer = std::make_shared<engine::AudioMixer>(mixer_.name);
    for (const MixerGroup& group : mixer_.groups) mixer->AddGroup(group.name, group.parent);
    for (const MixerParameter& parameter : mixer_.parameters)
        mixer->ExposeParameter(parameter.name, parameter.group);
    return mixer;
}

}  // namespace Tovarin
