#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector2.h"

namespace Tovarin {

// A set of sounds for one event (a hit, a coin, a cast): the audio manager plays one clip of it, picked at
// random, with a random pitch and volume. Authored in content/audio; shared and immutable once loaded.
struct AudioClipsGroup {
    std::string name;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    // Minimum (x) and maximum (y) of the random pitch.
    engine::Vector2 pitchRandom{1, 1};
    // Minimum (x) and maximum (y) of the random volume.
    engine::Vector2 volumeRandom{1, 1};
    // Chance that a play request sounds at all; 1 or more always plays.
    float playRandom = 1;
};

using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;
using AudioClipsGroupPtr = std::shared_ptr<const AudioClipsGroup>;

}  // namespace Tovarin
