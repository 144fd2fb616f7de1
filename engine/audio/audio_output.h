#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

enum class AudioEventKind { Play, Stop, Pause, UnPause };

const char* ToString(AudioEventKind kind);

// One thing the speakers were told: a voice started, stopped, paused or went on.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;    // clip id
    std::string source;  // name of the source's object
    InstanceId sourceId = 0;
    float volume = 1;  // the source's volume (times the scale of a one-shot)
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool oneShot = false;
    std::string group;   // mixer group name; empty for the default output
    double time = 0;     // real clock (unscaled seconds since the Player started)
    bool ended = false;  // a Stop because a non-looping clip ran its length
};

// The null output: no sound, a record of everything played. The record belongs to the running Player
// (a new Player starts with an empty one; without a Player nothing is recorded) and keeps the latest
// kMaxEvents, so a long headless run does not grow without bound.
class AudioOutput {
  public:
    static constexpr size_t kMaxEvents = 4096;

    static const std::vector<AudioEvent>& events();
    // Events of one kind, optionally of one clip id only.
    static std::vector<AudioEvent> Of(AudioEventKind kind, const std::string& clip = "");
    static void Clear();
    static void Record(AudioEvent event);
};

}  // namespace engine
