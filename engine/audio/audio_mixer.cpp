/*
 * Keeps a tree of volume groups and works out how loud each one ends up. A parameter is an alias
 * for one group's volume: setting it writes into the group, and the gain is computed from the
 * groups on demand, so nothing cached can go stale. Groups are added but never removed, which
 * keeps parent names and parameter bindings valid.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

namespace engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // The root is the one group with an empty parent, which is what ends the walk in
    // EffectiveGain.
    groups_["Master"] = Group{};
}

// The parent must already exist and a group's parent never changes, so the tree can't contain a
// cycle.
bool AudioMixer::AddGroup(const std::string& group, const std::string& parent) {
    if (group.empty() || HasGroup(group) || !HasGroup(parent)) return false;
    groups_[group] = Group{parent, 0};
    return true;
}

std::vector<std::string> AudioMixer::groupNames() const {
    std::vector<std::string> names;
    // The map is sorted by key, so names come out in alphabetical order, not in the order they
    // were added.
    for (const auto& [name, group] : groups_) names.push_back(name);
    return names;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
    if (parameter.empty() || parameters_.count(parameter) || !HasGroup(group)) return false;
    parameters_[parameter] = group;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float valueDb) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end() || !std::isfinite(valueDb)) return false;
    groups_[it->second].volumeDb = valueDb;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& valueDb) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    valueDb = groups_.at(it->second).volumeDb;
    return true;
}

float AudioMixer::GroupVolumeDb(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 0.0f : it->second.volumeDb;
}

// Decibels add up along the path to the root: -20 on the group and -20 on its parent make -40, a
// gain of 0.01.
float AudioMixer::EffectiveGain(const std::string& group) const {
    if (!HasGroup(group)) return 0.0f;
    float totalDb = 0;
    for (std::string g = group; !g.empty(); g = groups_.at(g).parent) {
        float db = groups_.at(g).volumeDb;
        // Silence is tested per group, not on the sum, so one silent ancestor mutes everything
        // below it, while two groups at -50 still give a tiny gain.
        if (db <= kSilenceDb) return 0.0f;
        totalDb += db;
    }
    return std::pow(10.0f, totalDb / 20.0f);
}

}  // namespace engine
