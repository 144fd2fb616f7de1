#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kRateUsPage = "RateUsPage";
inline constexpr const char* kRateUsButton = "RateUsButton";
inline constexpr const char* kRateUsGoodButton = "RateUsGoodButton";
inline constexpr const char* kRateUsBadButton = "RateUsBadButton";
inline constexpr const char* kRateUsLaterButton = "RateUsLaterButton";

// The rate-us prompt (a page of the main graph that also opens on its own after a won battle) with its
// three answers, and its home-page button, shown while the prompt may be opened.
void BuildRateUs(MainScreens& screens);

}  // namespace Tovarin::Scenes
