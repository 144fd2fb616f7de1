#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

enum class WrapMode { Once, Loop, ClampForever };
enum class PlayMode { StopSameLayer, StopAll };

// One clip of a ClipPlayer and how it plays: time, weight and whether it is on.
class ClipState {
  public:
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode mode) { wrapMode_ = mode; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }

    bool enabled() const { return enabled_; }
    // Seconds into the clip (within 0 .. length for a looping clip).
    float time() const { return time_; }
    void set_time(float seconds) { time_ = seconds; }
    // time / length (0 for a clip of length 0).
    float normalizedTime() const { return length_ > 0 ? time_ / length_ : 0.0f; }
    float weight() const { return weight_; }

  private:
    friend class ClipPlayer;
    std::string name_;
    float length_ = 0;
    WrapMode wrapMode_ = WrapMode::Once;
    int layer_ = 0;
    float speed_ = 1;
    bool enabled_ = false;
    float time_ = 0;
    float weight_ = 0;
    // A fade in progress: weight goes linearly from fadeFrom_ to fadeTo_ over fadeLength_ seconds.
    bool fading_ = false;
    float fadeFrom_ = 0, fadeTo_ = 0, fadeLength_ = 0, fadeElapsed_ = 0;
};

// Plays named clips by time and weight (no poses: the values a vertex shader or skinning would read).
//
// Every active and enabled player steps once per frame in the Player's AfterUpdate hook (after Update
// and routines, before LateUpdate) by the scaled frame time: first the clips' times (× speed), then the
// fades. A Once clip that reaches its end stops (off, time 0, weight 0); a Loop clip wraps; a
// ClampForever clip holds its last frame. A play or cross-fade asked for during Update is stepped in
// the same frame.
//
// Play switches at once: the clip gets weight 1, the others of its layer (or all, StopAll) stop.
// CrossFade fades the clip in to weight 1 over `fadeLength` seconds and the others of its layer (or all)
// out to 0, stopping them at the end of the fade. A clip that is not playing starts from time 0; one
// already playing keeps its time.
class ClipPlayer : public Behaviour {
  public:
    ClipPlayer() = default;
    ~ClipPlayer() override;

    // Adds (or replaces) a clip. Throws std::invalid_argument for a negative length.
    ClipState* AddClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);
    void RemoveClip(std::string_view name);
    // Null for an unknown name.
    ClipState* GetState(std::string_view name);
    const ClipState* GetState(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }

    // The clip played by Play() and, with playAutomatically, when the player is enabled.
    const std::string& clip() const { return defaultClip_; }
    void set_clip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool value) { playAutomatically_ = value; }

    // An unknown name logs an error and returns false.
    bool Play(PlayMode mode = PlayMode::StopSameLayer) { return Play(defaultClip_, mode); }
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // An unknown name logs an error and changes nothing. A fade length of 0 or less plays at once.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Advances this player by `deltaTime`; the hook calls it every frame.
    void Step(float deltaTime);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    ClipState* Find(std::string_view name, const char* action);
    static void StopState(ClipState& s);
    bool Affected(const ClipState& other, const ClipState& target, PlayMode mode) const {
        return &other != &target && (mode == PlayMode::StopAll || other.layer_ == target.layer_);
    }

    std::vector<std::unique_ptr<ClipState>> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
};

}  // namespace engine
