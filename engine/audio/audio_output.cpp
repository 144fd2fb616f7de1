#include "engine/audio/audio_output.h"

namespace engine {

namespace {
std::vector<AudioEvent>& Events() {
    static std::vector<AudioEvent> events;
    return events;
}
}  // namespace

const char* ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::UnPause:
            return "UnPause";
    }
    return "Unknown";
}

const std::vector<AudioEvent>& AudioOutput::events() {
    return Events();
}

std::vector<AudioEvent> AudioOutput::Of(AudioEventKind kind, const std::string& clip) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Events())
        if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

void AudioOutput::Clear() {
    Events().clear();
}

void AudioOutput::Record(AudioEvent event) {
    auto& events = Events();
    if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    events.push_back(std::move(event));
}

}  // namespace engine
