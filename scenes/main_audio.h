#pragma once

namespace engine {
class GameObject;
}

namespace Tovarin {
class AudioContent;
}

namespace Tovarin::Scenes {

// The sound of the main scene: "Audio" with the sound service and its music and effect sources playing into
// the authored mixer, the click sound of panel buttons, and "GameplaySoundsManager" with the coin sound of
// the player's wallet. Built before the wallet, which it hears when the wallet is announced.
void BuildAudio(const AudioContent& content);

// Every button under `canvas` (built so far, inactive ones included) clicks with the "ButtonClick" sound.
void AddButtonSounds(engine::GameObject& canvas, const AudioContent& content);

}  // namespace Tovarin::Scenes
