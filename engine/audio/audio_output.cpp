/*
 * Stores what audio sources report as a list of events that tests and tools can query. The list is
 * a service of the current Player, so all functions here look it up anew and work on whichever
 * Player is running. Reading or clearing without a Player is harmless, and recording then does
 * nothing.
 */
#include "engine/audio/audio_output.h"

#include "engine/time/player.h"

namespace engine {

namespace {
// What the running Player's sources played.
struct PlayedEvents {
    std::vector<AudioEvent> events;
};

PlayedEvents* FindPlayed() {
    Player* player = Player::Current();
    return player ? player->FindService<PlayedEvents>() : nullptr;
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
    // Static, so the reference returned without a record stays valid after the call.
    static const std::vector<AudioEvent> none;
    const PlayedEvents* record = FindPlayed();
    return record ? record->events : none;
}

// An empty clip id matches every clip. The result is a copy, so later recording doesn't disturb
// it, unlike the reference from events().
std::vector<AudioEvent> AudioOutput::Of(AudioEventKind kind, const std::string& clip) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events())
        if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

void AudioOutput::Clear() {
    if (PlayedEvents* record = FindPlayed()) record->events.clear();
}

void AudioOutput::Record(AudioEvent event) {
    Player* player = Player::Current();
    if (!player) return;  // no game, no speakers
    auto& events = player->Service<PlayedEvents>().events;
    // At 4096 events the oldest 2048 go in one erase, leaving 2049 after the push. Shifting the
    // vector is thus paid once per 2048 events, not on each one.
    if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    events.push_back(std::move(event));
}

}  // namespace engine
