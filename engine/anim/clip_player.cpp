/*
 * Plays named clips as plain numbers: time, weight and an on/off flag. Enabling a player puts it
 * on a roster kept by a service of the current Player, whose AfterUpdate hook passes the scaled
 * frame time to Step. Play and CrossFade set up the states, and Step then moves their times and
 * weights. Other layers are left alone unless StopAll is asked for.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/component_roster.h"
#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// Steps the enabled clip players once per frame by scaled time from the Player's AfterUpdate hook.
class ClipPlayerSystem {
  public:
    // The hook captures `this`, so the system must stay at one address for as long as the hook can
    // run.
    explicit ClipPlayerSystem(Player& player) {
        player.AddHook(FramePhase::AfterUpdate, [this] {
            float dt = Time::deltaTime();
            players.ForEachActive([dt](ClipPlayer& p) { p.Step(dt); });
        });
    }
    ComponentRoster<ClipPlayer> players;
};

}  // namespace

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::OnEnable() {
    // Without a current Player nothing joins a roster, yet the default clip below is still
    // switched on; its time then moves only when Step is called directly.
    if (Player* p = Player::Current()) p->Service<ClipPlayerSystem>().players.Add(this);
    // GetState is asked first because Play would log an error for a default clip that was not
    // added.
    if (playAutomatically_ && !defaultClip_.empty() && GetState(defaultClip_)) Play(defaultClip_);
}

void ClipPlayer::OnDisable() {
    if (Player* p = Player::Current()) p->Service<ClipPlayerSystem>().players.Remove(this);
    Stop();
}

ClipState* ClipPlayer::AddClip(std::string name, float length, WrapMode wrapMode) {
    // Written as a negation so that NaN is rejected too; `length < 0` would let it through.
    if (!(length >= 0)) throw std::invalid_argument("clip \"" + name + "\" needs a length of 0 or more");
    // A replaced clip is reset inside its existing object, so pointers handed out earlier stay
    // valid, but layer, speed and playback return to their defaults.
    ClipState* state = GetState(name);
    if (!state) {
        clips_.push_back(std::make_unique<ClipState>());
        state = clips_.back().get();
    } else {
        *state = ClipState();
    }
    state->name_ = std::move(name);
    state->length_ = length;
    state->wrapMode_ = wrapMode;
    return state;
}

// Destroys the state, so a pointer kept from AddClip or GetState dangles afterwards.
void ClipPlayer::RemoveClip(std::string_view name) {
    clips_.erase(
        std::remove_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name_ == name; }),
        clips_.end());
}

ClipState* ClipPlayer::GetState(std::string_view name) {
    for (auto& c : clips_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

const ClipState* ClipPlayer::GetState(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

ClipState* ClipPlayer::Find(std::string_view name, const char* action) {
    ClipState* s = GetState(name);
    if (!s)
        Log::Error("The clip \"" + std::string(name) + "\" could not be " + action + " on " +
                   gameObject().name() + ": no such clip");
    return s;
}

void ClipPlayer::StopState(ClipState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.weight_ = 0;
    s.fading_ = false;
}

bool ClipPlayer::Play(std::string_view name, PlayMode mode) {
    ClipState* target = Find(name, "played");
    if (!target) return false;
    for (auto& c : clips_)
        if (Affected(*c, *target, mode)) StopState(*c);
    // A clip that is still fading out counts as enabled: it keeps its time and jumps to weight 1.
    if (!target->enabled_) target->time_ = 0;
    target->enabled_ = true;
    target->weight_ = 1;
    target->fading_ = false;
    return true;
}

void ClipPlayer::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    // Handling this here also keeps a zero fadeLength_ out of the division in Step.
    if (fadeLength <= 0) {
        Play(name, mode);
        return;
    }
    ClipState* target = Find(name, "cross-faded");
    if (!target) return;
    // A fade starts from the present weight, so reversing one midway makes no jump: a clip that
    // has faded down to 0.75 climbs from 0.75 back to 1.
    auto fade = [fadeLength](ClipState& s, float to) {
        s.fading_ = true;
        s.fadeFrom_ = s.weight_;
        s.fadeTo_ = to;
        s.fadeLength_ = fadeLength;
        s.fadeElapsed_ = 0;
    };
    for (auto& c : clips_)
        if (Affected(*c, *target, mode) && c->enabled_) fade(*c, 0);
    // Must be tested before enabled_ is set below, or a fresh clip would keep an old time.
    if (!target->enabled_) {
        target->time_ = 0;
        target->weight_ = 0;
    }
    target->enabled_ = true;
    fade(*target, 1);
}

void ClipPlayer::Stop() {
    for (auto& c : clips_) StopState(*c);
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* s = GetState(name)) StopState(*s);
}

bool ClipPlayer::isPlaying() const {
    for (const auto& c : clips_)
        if (c->enabled_) return true;
    return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* s = GetState(name);
    return s && s->enabled_;
}

void ClipPlayer::Step(float deltaTime) {
    for (auto& c : clips_) {
        ClipState& s = *c;
        if (!s.enabled_) continue;
        s.time_ += deltaTime * s.speed_;
        if (s.time_ < s.length_) continue;
        switch (s.wrapMode_) {
            case WrapMode::Once:
                StopState(s);
                break;
            case WrapMode::Loop:
                // The overshoot carries into the next round: length 0.5 and time 0.5625 give
                // 0.0625. A length of 0 would make fmod return NaN.
                s.time_ = s.length_ > 0 ? std::fmod(s.time_, s.length_) : 0;
                break;
            case WrapMode::ClampForever:
                s.time_ = s.length_;
                break;
        }
    }
    // Runs after the time pass, so a Once clip that has just ended has fading_ cleared and is
    // skipped here instead of getting a weight again.
    for (auto& c : clips_) {
        ClipState& s = *c;
        if (!s.enabled_ || !s.fading_) continue;
        // Fades run on frame time alone; the clip's speed does not shorten them.
        s.fadeElapsed_ += deltaTime;
        float t = std::min(1.0f, s.fadeElapsed_ / s.fadeLength_);
        s.weight_ = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * t;
        if (t < 1) continue;
        s.fading_ = false;
        s.weight_ = s.fadeTo_;
        if (s.fadeTo_ == 0) StopState(s);
    }
}

}  // namespace engine
