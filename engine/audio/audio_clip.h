#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace engine {

// A sound asset: an id and how long it plays at pitch 1. Shared and immutable once made.
class AudioClip {
  public:
    AudioClip(std::string id, float length)
        : id_(std::move(id)), length_(std::isfinite(length) ? std::max(0.0f, length) : 0.0f) {}

    static std::shared_ptr<const AudioClip> Create(std::string id, float length) {
        return std::make_shared<const AudioClip>(std::move(id), length);
    }

    const std::string& id() const { return id_; }
    const std::string& name() const { return id_; }
    float length() const { return length_; }  // seconds

  private:
    std::string id_;
    float length_;
};

}  // namespace engine
