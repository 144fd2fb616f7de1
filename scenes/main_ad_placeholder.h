#pragma once

namespace engine {
class GameObject;
}

namespace Tovarin::Scenes {

// The canvas that stands for the video while the stand-in SDK plays one; above every page.
inline constexpr const char* kAdPlaceholderName = "AdPlaceholder";
inline constexpr int kAdPlaceholderSortingOrder = 1000;

// Places the "Ad" placeholder: shown over the pages (and catching their taps) while the stand-in SDK
// plays an accepted rewarded video, hidden otherwise. Returns its canvas object.
engine::GameObject* BuildAdPlaceholder();

}  // namespace Tovarin::Scenes
