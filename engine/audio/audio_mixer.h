#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// Mixer groups in a tree under "Master", each with a volume in decibels, and named parameters exposed
// to code that set a group's volume. Authored content builds the groups and exposes the parameters.
class AudioMixer {
  public:
    // At or below this a group is silent.
    static constexpr float kSilenceDb = -80.0f;

    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return name_; }

    // False when the name is taken or the parent is unknown.
    bool AddGroup(const std::string& group, const std::string& parent = "Master");
    bool HasGroup(const std::string& group) const { return groups_.count(group) != 0; }
    std::vector<std::string> groupNames() const;

    // Binds `parameter` to the volume of `group`. False when the group is unknown or the name is taken.
    bool ExposeParameter(const std::string& parameter, const std::string& group);

    // Sets an exposed parameter; false (nothing changes) when it is not exposed or not a finite number.
    // The value is kept as given; below kSilenceDb the group is simply silent.
    bool SetFloat(const std::string& parameter, float valueDb);
    bool GetFloat(const std::string& parameter, float& valueDb) const;

    float GroupVolumeDb(const std::string& group) const;
    // Linear gain of a group after its own volume and every parent's (0 for an unknown group).
    float EffectiveGain(const std::string& group) const;

  private:
    struct Group {
        std::string parent;
        float volumeDb = 0;
    };
    std::string name_;
    std::map<std::string, Group> groups_;
    std::map<std::string, std::string> parameters_;  // parameter -> group
};

}  // namespace engine
