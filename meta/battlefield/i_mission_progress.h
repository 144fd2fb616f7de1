#pragma once

namespace Tovarin {

// What others read of the daily missions' source about the fight it lays out now: the track (the
// difficulty mode's value, 10 Normal and 30 Hard) and that track's 0-based step. The missions source
// implements it next to ArmySetupSource.
class IMissionProgress {
  public:
    static constexpr int kNormalMode = 10;
    static constexpr int kHardMode = 30;
    // Fights per track and day: a win at the last step completes a pass of the track.
    static constexpr int kLevelsInCycle = 10;

    virtual ~IMissionProgress() = default;
    // The current track's mode value.
    virtual int CurrentMissionMode() const = 0;
    // The current track's step (its currentLevel); false when the mode names no track.
    virtual bool TryGetCurrentMissionStep(int& step) const = 0;
};

}  // namespace Tovarin
