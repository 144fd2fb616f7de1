/*
 * Checks the loading of the game's sounds from both ends: the shipped file must load and sound
 * right, and small documents written in the test must give exact values or exact error messages.
 * Document and the constants below it put together a valid text in which a test swaps one part, so
 * a failure points at that part. Error messages are nearly always compared as a whole, so
 * rewording one in the loader means changing it here too. Samples are made at a low rate, which
 * keeps the synthesis short.
 */
#include "shell/audio/audio_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "shell/audio/audio_manager.h"
#include "shell/audio/audio_test_fixture.h"

namespace Tovarin {
namespace {

TEST(AudioContent, TheShippedFileLoadsWithTheMixerTheManagerDrives) {
    AudioContent content = AudioContent::LoadDefault();
    EXPECT_EQ(content.source(), AudioContent::DefaultFile().string());
    std::shared_ptr<engine::AudioMixer> mixer = content.MakeMixer();
    const std::string& musicGroup = content.mixer().musicGroup;
    const std::string& sfxGroup = content.mixer().sfxGroup;
    // Fatal, because the gains read below would say nothing about a group the mixer does not have.
    ASSERT_TRUE(mixer->HasGroup(musicGroup));
    ASSERT_TRUE(mixer->HasGroup(sfxGroup));
    // Each volume parameter silences the group its sources play into, and only that one.
    ASSERT_TRUE(mixer->SetFloat(AudioManager::kMusicVolumeParameter, AudioManager::kVolumeOffDb));
    // The sound effects still play at full gain while the music is silent, which shows that the
    // effects group does not sit below the music group in the shipped layout.
    EXPECT_EQ(mixer->EffectiveGain(musicGroup), 0.0f);
    EXPECT_EQ(mixer->EffectiveGain(sfxGroup), 1.0f);
    ASSERT_TRUE(mixer->SetFloat(AudioManager::kSFXVolumeParameter, AudioManager::kVolumeOffDb));
    EXPECT_EQ(mixer->EffectiveGain(sfxGroup), 0.0f);
    // Music throws for a role the file lacks, so a missing role fails the test as well as a clip
    // without length.
    for (const char* role :
         {"menuMusic", "battleSetupMusic", "battleMusic", "afterBattleMusic", "pauseMusic"})
        EXPECT_GT(content.Music(role)->length(), 0.0f) << role;
    AudioClipsGroupPtr coins = content.Group("ReceiveCoins");
    EXPECT_FALSE(coins->clips.empty());
    EXPECT_LE(coins->pitchRandom.x, coins->pitchRandom.y);
    // Groups share the clip objects of the clip list, so a clip is the same key everywhere.
    EXPECT_EQ(coins->clips[0], content.Clip(coins->clips[0]->id()));
}

// The text gives only what the format requires. Its group names the clip "x" twice on purpose, to
// show that both entries are kept.
TEST(AudioContent, ValuesLeftOutTakeTheirDefaults) {
    AudioContent content = AudioContent::Parse(
        R"({"mixer":{"groups":[{"name":"M"},{"name":"S"}],
            "parameters":[{"name":"MusicVolume","group":"M"},{"name":"SFXVolume","group":"S"}],
            "musicGroup":"M","sfxGroup":"S"},
           "clips":[{"id":"x","length":2}],
           "groups":[{"name":"G","clips":["x","x"]}],
           "music":{}})",
        "inline");
    AudioClipsGroupPtr group = content.Group("G");
    EXPECT_EQ(group->pitchRandom.x, 1.0f);
    EXPECT_EQ(group->pitchRandom.y, 1.0f);
    EXPECT_EQ(group->volumeRandom.x, 1.0f);
    EXPECT_EQ(group->volumeRandom.y, 1.0f);
    EXPECT_EQ(group->playRandom, 1.0f);
    EXPECT_EQ(group->clips.size(), 2u);
    EXPECT_EQ(content.mixer().name, "MainMixer");
    EXPECT_EQ(content.mixer().groups[0].parent, "Master");
    EXPECT_EQ(content.clips()[0]->length(), 2.0f);
}

class BadAudioContent : public ::testing::Test {
  protected:
    // Declared before `folder`, which is initialized from it.
    engine::TempFolder temp{"tovarin-audio-content"};
    const std::string& folder = temp.string();
};

// A valid document with one part replaced.
std::string Document(const std::string& mixer, const std::string& clips, const std::string& groups,
                     const std::string& music, const std::string& extra = "") {
    // `extra` lands directly after the music value and inside the outer braces, so it has to bring
    // its own leading comma.
    return "{\"mixer\":" + mixer + ",\"clips\":" + clips + ",\"groups\":" + groups + ",\"music\":" + music +
           extra + "}";
}

// Holds just the two volume parameters that the loader insists on, each with a group of its own.
const std::string kMixer =
    R"({"groups":[{"name":"Music"},{"name":"SFX"}],"parameters":[{"name":"MusicVolume","group":"Music"},)"
    R"({"name":"SFXVolume","group":"SFX"}],"musicGroup":"Music","sfxGroup":"SFX"})";
// There are two clips so that a group can name several, and so that an unknown "c" stands out next
// to a known "a".
const std::string kClips = R"([{"id":"a","length":0.5},{"id":"b","length":1}])";
const std::string kGroups = R"([{"name":"G","clips":["a","b"],"pitchRandom":[0.9,1.1]}])";
const std::string kMusic = R"({"menuMusic":"b"})";

// A valid document whose first clip has the sound `sound`.
std::string Sounded(const std::string& sound) {
    // Groups and music stay empty, so the sound is the only part that can be at fault. An error in
    // it is always found under clips[0].sound.
    return Document(kMixer, R"([{"id":"a","length":0.5,"sound":)" + sound + "}]", "[]", "{}");
}

// Runs a table of documents through one file and compares the complete message. Where a text has
// more than one fault, the expected message is for the one the loader meets first: the mixer that
// puts SFX under a later Music also has no parameters, yet the parent is what gets reported.
TEST_F(BadAudioContent, EveryFaultFailsTheLoadNamingFileAndField) {
    struct Case {
        std::string text;
        std::string error;  // after "<file>: "
    };
    // An empty error means that the text must load. The first entry proves that the unchanged
    // parts are valid, and the pure noise entry proves that a frequency can be left out when noise
    // is 1.
    const std::vector<Case> cases = {
        {Document(kMixer, kClips, kGroups, kMusic), ""},
        {Document(kMixer, kClips, kGroups, kMusic, R"(,"volume":1)"), "volume: unknown field"},
        {R"({"mixer":)" + kMixer + R"(,"groups":[],"music":{}})", "clips: missing"},
        {Document(kMixer, R"([{"id":"a","length":0}])", "[]", "{}"), "clips[0].length: must be above 0"},
        {Document(kMixer, R"([{"id":"a"}])", "[]", "{}"), "clips[0].length: missing"},
        {Document(kMixer, R"([{"id":"a","length":"1"}])", "[]", "{}"), "clips[0].length: must be a number"},
        {Document(kMixer, R"([{"id":"","length":1}])", "[]", "{}"), "clips[0].id: must not be empty"},
        {Document(kMixer, R"([{"id":"a","length":1},{"id":"a","length":2}])", "[]", "{}"),
         "clips[1].id: the clip \"a\" is named twice"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a","c"]}])", "{}"),
         "groups[0].clips[1]: no clip \"c\""},
        {Document(kMixer, kClips, R"([{"name":"G","clips":[]}])", "{}"),
         "groups[0].clips: must name at least one clip"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"],"volumeRandom":[0.5,1.2]}])", "{}"),
         "groups[0].volumeRandom[1]: must be at most 1"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"],"pitchRandom":[1.2,0.8]}])", "{}"),
         "groups[0].pitchRandom: minimum is above maximum"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"],"pitchRandom":[0,1]}])", "{}"),
         "groups[0].pitchRandom[0]: must be above 0"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"],"pitchRandom":[1]}])", "{}"),
         "groups[0].pitchRandom: must be [minimum, maximum]"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"],"playRandom":-0.1}])", "{}"),
         "groups[0].playRandom: must be at least 0"},
        {Document(kMixer, kClips, R"([{"name":"G","clips":["a"]},{"name":"G","clips":["b"]}])", "{}"),
         "groups[1].name: the group \"G\" is named twice"},
        {Document(kMixer, kClips, kGroups, R"({"menuMusic":"z"})"), "music.menuMusic: no clip \"z\""},
        {Document(kMixer, kClips, kGroups, R"({"menuMusic":3})"), "music.menuMusic: must be a text"},
        {Document(R"({"groups":[{"name":"Music"}],"parameters":[{"name":"MusicVolume","group":"Music"}],)"
                  R"("musicGroup":"Music","sfxGroup":"Music"})",
                  kClips, kGroups, kMusic),
         "mixer.parameters: missing the parameter \"SFXVolume\""},
        {Document(R"({"groups":[{"name":"SFX","parent":"Music"},{"name":"Music"}],"parameters":[],)"
                  R"("musicGroup":"Music","sfxGroup":"SFX"})",
                  kClips, kGroups, kMusic),
         "mixer.groups[0].parent: no earlier group \"Music\""},
        {Document(R"({"groups":[],"parameters":[{"name":"MusicVolume","group":"Music"}],)"
                  R"("musicGroup":"Music","sfxGroup":"SFX"})",
                  kClips, kGroups, kMusic),
         "mixer.parameters[0].group: no group \"Music\""},
        {"[1, 2]", "must be a JSON object"},
        {Sounded(R"({"frequency":440,"tone":1})"), "clips[0].sound.tone: unknown field"},
        {Sounded(R"({"wave":"noise","frequency":440})"),
         "clips[0].sound.wave: must be \"sine\", \"square\", \"triangle\" or \"saw\""},
        {Sounded(R"({"wave":"sine"})"), "clips[0].sound.frequency: missing (only pure noise needs none)"},
        {Sounded(R"({"noise":1})"), ""},
        {Sounded(R"({"frequency":0})"), "clips[0].sound.frequency: must be above 0 and at most 20000 Hz"},
        {Sounded(R"({"frequency":440,"slide":30000})"),
         "clips[0].sound.slide: must be above 0 and at most 20000 Hz"},
        {Sounded(R"({"frequency":440,"noise":1.5})"), "clips[0].sound.noise: must be from 0 to 1"},
        {Sounded(R"({"frequency":440,"volume":-1})"), "clips[0].sound.volume: must be from 0 to 1"},
        {Sounded(R"({"frequency":440,"seed":1.5})"), "clips[0].sound.seed: must be a whole number"},
        {Sounded(R"({"frequency":440,"envelope":[0,0,1]})"),
         "clips[0].sound.envelope: must be [attack, decay, sustain, release]"},
        {Sounded(R"({"frequency":440,"envelope":[0,0,2,0]})"),
         "clips[0].sound.envelope[2]: must be from 0 to 1"},
        {Sounded(R"({"frequency":440,"envelope":[-1,0,1,0]})"),
         "clips[0].sound.envelope[0]: must be from 0 to 60"},
        {Sounded(R"({"notes":[]})"), "clips[0].sound.notes: must name at least one note"},
        {Sounded(R"({"notes":[60,128]})"), "clips[0].sound.notes[1]: must be from 0 to 127"},
        {Sounded(R"({"notes":[60,null],"noteLength":0})"), "clips[0].sound.noteLength: must be above 0"},
        {Sounded(R"({"notes":[60],"frequency":440})"), "clips[0].sound.frequency: has no meaning with notes"},
        {Sounded(R"({"frequency":440,"noteLength":0.2})"),
         "clips[0].sound.noteLength: has no meaning without notes"},
        {Sounded(R"("beep")"), "clips[0].sound: must be an object"},
    };
    // The same file is overwritten for each case, so the path at the start of each message stays
    // the same.
    std::string file = folder + "/audio.json";
    for (const Case& c : cases) {
        // Adds the document to any failure below, as the cases share one loop and could not be
        // told apart otherwise.
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::File::WriteAllText(file, c.text));
        if (c.error.empty()) {
            EXPECT_NO_THROW(AudioContent::LoadFile(file));
            continue;
        }
        try {
            AudioContent::LoadFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            // The whole text is compared, so a right field with a wrong file or wording still
            // fails.
            EXPECT_EQ(std::string(e.what()), file + ": " + c.error);
        }
    }
}

// Makes samples of the shipped clips and looks at the numbers themselves, which catches recipes
// that are valid but silent, too loud or copied from another clip.
TEST(AudioContent, EveryShippedClipHasItsOwnAudibleSoundAndTunesRepeat) {
    AudioContent content = AudioContent::LoadDefault();
    constexpr int kRate = 8000;
    std::shared_ptr<const engine::SoundBank> bank = content.MakeSoundBank(kRate);
    // Equal sizes mean that no clip was left out or replaced another in the bank.
    ASSERT_EQ(bank->size(), content.clips().size());
    // Holds complete sample lists. Inserting a list that is already there reports false, which is
    // how two clips with identical sound are found.
    std::set<std::vector<float>> distinct;
    for (const AudioClipPtr& clip : content.clips()) {
        SCOPED_TRACE(clip->id());
        // MakeSoundBank would fill in the default recipe without a word, so having an own one is
        // checked separately.
        EXPECT_NE(content.FindRecipe(clip->id()), nullptr);
        const engine::SynthSound* sound = bank->Find(clip->id());
        // Fatal, because the pointer is read right after.
        ASSERT_NE(sound, nullptr);
        // The peak is the largest distance from zero on either side. Above 0.05 counts as audible
        // here, and a value over 1 would be outside the range this test accepts.
        float peak = 0;
        for (float sample : sound->samples) peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_TRUE(distinct.insert(sound->samples).second) << "sounds like another clip";
    }
    // The long music plays a short tune again and again rather than holding minutes of samples.
    for (const auto& [role, clip] : content.music()) {
        const engine::SynthSound* sound = bank->Find(clip->id());
        EXPECT_TRUE(sound->repeats) << role;
        // The limit is a quarter of what the full length would take. A clip of 120 seconds at 8000
        // samples per second would need 960000 samples, so its stored tune must stay below 240000.
        EXPECT_LT(sound->samples.size(), static_cast<size_t>(clip->length() * kRate / 4)) << role;
    }
}

// Three clips cover the three cases: "a" is a tone that sets every key a tone may have, "b" is a
// tune with an empty note, and "c" has no sound at all.
TEST(AudioContent, ARecipeIsReadWholeAndAClipWithoutOneGetsTheDefault) {
    AudioContent content = AudioContent::Parse(
        Document(kMixer,
                 R"([{"id":"a","length":0.5,"sound":{"wave":"saw","frequency":300,"slide":150,"noise":0.25,)"
                 R"("volume":0.5,"seed":9,"envelope":[0.01,0.02,0.3,0.04]}},)"
                 R"({"id":"b","length":4,"sound":{"notes":[60,null],"noteLength":0.5}},)"
                 R"({"id":"c","length":1}])",
                 "[]", "{}"),
        "inline");
    // The pointer leads into `content`, which therefore has to stay alive until the last
    // comparison below.
    const engine::SynthRecipe* a = content.FindRecipe("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->wave, engine::SynthWave::Saw);
    EXPECT_EQ(a->frequency, 300.0f);
    EXPECT_EQ(a->slide, 150.0f);
    EXPECT_EQ(a->noise, 0.25f);
    EXPECT_EQ(a->volume, 0.5f);
    EXPECT_EQ(a->seed, 9u);
    EXPECT_EQ(a->attack, 0.01f);
    EXPECT_EQ(a->decay, 0.02f);
    EXPECT_EQ(a->sustain, 0.3f);
    EXPECT_EQ(a->release, 0.04f);
    const engine::SynthRecipe* b = content.FindRecipe("b");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->notes.size(), 2u);
    // The note is an optional, and an empty one would compare unequal to 60, so this also checks
    // that it has a value.
    EXPECT_EQ(b->notes[0], 60);
    EXPECT_FALSE(b->notes[1].has_value());
    EXPECT_EQ(b->noteLength, 0.5f);
    EXPECT_EQ(content.FindRecipe("c"), nullptr);

    std::shared_ptr<const engine::SoundBank> bank = content.MakeSoundBank(8000);
    // The bank must hold just what a direct call gives for the same recipe, length and rate. This
    // relies on the synthesis giving the same samples every time, even for "a", whose recipe mixes
    // in noise with a fixed seed.
    EXPECT_EQ(bank->Find("a")->samples, engine::Synthesize(*a, 0.5f, 8000).samples);
    EXPECT_EQ(bank->Find("c")->samples,
              engine::Synthesize(AudioContent::DefaultRecipe(), 1.0f, 8000).samples);
    // One second at 8000 samples per second.
    EXPECT_EQ(bank->Find("c")->samples.size(), 8000u);
}

TEST_F(BadAudioContent, UnreadableFilesAndMissingNamesAreReportedWithTheFile) {
    std::string file = folder + "/audio.json";
    engine::CapturingLogSink sink;
    // The file has not been written yet. The inner handler checks the message and throws again, so
    // that the outer check still sees the exception; if nothing is thrown, the outer check fails.
    EXPECT_THROW(
        {
            try {
                AudioContent::LoadFile(file);
            } catch (const engine::ContentError& e) {
                EXPECT_EQ(std::string(e.what()), file + ": cannot be read");
                throw;
            }
        },
        engine::ContentError);
    // The text breaks off inside the list, so the file can be read but not parsed.
    ASSERT_TRUE(engine::File::WriteAllText(file, "{\"clips\": ["));
    try {
        AudioContent::LoadFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        // Only the start is compared, because the part in brackets is the detail from the JSON
        // parser. Calling rfind with position 0 finds the prefix at the very beginning or not at
        // all.
        EXPECT_EQ(std::string(e.what()).rfind(file + ": not valid JSON (", 0), 0u) << e.what();
    }

    // Here the name is only a label for the messages; no file is read.
    AudioContent content = AudioContent::Parse(Document(kMixer, kClips, kGroups, kMusic), "audio.json");
    // The Find form reports an unknown name with null, in contrast to the throwing lookups below.
    EXPECT_EQ(content.FindClip("nope"), nullptr);
    struct Lookup {
        std::function<void()> call;
        std::string error;
    };
    // The calls capture `content` by reference and run while it is alive. The last one asks for a
    // role that is absent from the music part, which defines only menuMusic.
    const std::vector<Lookup> lookups = {
        {[&] { content.Clip("nope"); }, "audio.json: clips: no clip \"nope\""},
        {[&] { content.Group("nope"); }, "audio.json: groups: no group \"nope\""},
        {[&] { content.Music("battleMusic"); }, "audio.json: music.battleMusic: missing"},
    };
    for (const Lookup& l : lookups) {
        try {
            l.call();
            ADD_FAILURE() << l.error;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), l.error);
        }
    }
}

}  // namespace
}  // namespace Tovarin
