#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_synth.h"
#include "engine/json/content_reader.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// The authored sounds of the game, from content/audio/audio.json: the main mixer's layout, every clip (id
// and length in seconds), the clip groups and the music clips by role. The file is checked whole at load;
// the first fault throws engine::ContentError naming the file and the field. See shell/audio/README.md for
// the format.
class AudioContent {
  public:
    struct MixerGroup {
        std::string name;
        std::string parent;
    };
    struct MixerParameter {
        std::string name;
        std::string group;
    };
    struct MixerLayout {
        std::string name;
        std::vector<MixerGroup> groups;  // parents before children
        std::vector<MixerParameter> parameters;
        // The groups the music source and the effect sources play into.
        std::string musicGroup;
        std::string sfxGroup;
    };

    // $TOVARIN_CONTENT when set, else the source tree's content folder.
    static std::filesystem::path ContentRoot();
    // <content>/audio/audio.json
    static std::filesystem::path DefaultFile();

    static AudioContent LoadFile(const std::filesystem::path& file);
    static AudioContent LoadDefault();
    // `source` names the text in error messages.
    static AudioContent Parse(std::string_view text, const std::string& source);

    const std::string& source() const { return source_; }
    const MixerLayout& mixer() const { return mixer_; }
    const std::vector<AudioClipPtr>& clips() const { return clips_; }
    const std::vector<AudioClipsGroupPtr>& groups() const { return groups_; }
    const std::map<std::string, AudioClipPtr>& music() const { return music_; }

    // Null when there is none.
    AudioClipPtr FindClip(std::string_view id) const;
    AudioClipsGroupPtr FindGroup(std::string_view name) const;
    AudioClipPtr FindMusic(std::string_view role) const;
    // The same, for code that cannot go on without it: throws engine::ContentError naming the file and
    // "clips", "groups" or "music.<role>".
    AudioClipPtr Clip(std::string_view id) const;
    AudioClipsGroupPtr Group(std::string_view name) const;
    AudioClipPtr Music(std::string_view role) const;

    // A fresh mixer with the layout's groups and exposed parameters.
    std::shared_ptr<engine::AudioMixer> MakeMixer() const;

    // The clip's "sound" recipe; null when the clip has none.
    const engine::SynthRecipe* FindRecipe(std::string_view id) const;
    // What a clip without a recipe sounds like, so that no clip plays silently.
    static engine::SynthRecipe DefaultRecipe();
    // Every clip made into samples at `sampleRate`, from its recipe or the default one.
    std::shared_ptr<const engine::SoundBank> MakeSoundBank(int sampleRate) const;

  private:
    std::string source_;
    MixerLayout mixer_;
    std::vector<AudioClipPtr> clips_;
    std::vector<AudioClipsGroupPtr> groups_;
    std::map<std::string, AudioClipPtr> music_;
    std::map<std::string, engine::SynthRecipe, std::less<>> recipes_;
};

}  // namespace Tovarin
