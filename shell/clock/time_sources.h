#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/clock/cloud_time_manager.h"

namespace engine {
class LoopbackTimeService;
}

namespace Tovarin {

// Where the clock asks for the time, an app setting: `loopback` (a time service on this machine, for a
// desktop without internet), `public` (the public time services) or `both` (public first, then loopback).
enum class TimeSourceMode { Loopback, Public, Both };

const char* ToString(TimeSourceMode mode);  // "loopback", "public", "both"
bool TryParseTimeSourceMode(std::string_view text, TimeSourceMode& mode);

// The text resource "Settings/time_sources": the default mode, the loopback service's path, format and
// zone, and the public sources. Problems are logged naming the resource and the field; what cannot be
// used falls back to the defaults below (a public source without an address is left out).
struct TimeSourceSettings {
    static constexpr const char* kResource = "Settings/time_sources";

    TimeSourceMode mode = TimeSourceMode::Loopback;
    std::string loopbackName = "Loopback";
    std::string loopbackPath = "/api/timezone/EST";
    std::string loopbackTimeFormat = CloudTimeManager::kDefaultTimeFormat;
    int loopbackUtcOffsetMinutes = 0;
    std::vector<CloudTimeManager::CloudTime> publicSources;

    static TimeSourceSettings Load();
};

// The mode the settings name (loopback when they name none).
TimeSourceMode DefaultTimeSourceMode();

// Makes `mode` the current game's source list and returns it. Loopback modes start the game's loopback
// time service (once) and point at it; `public` stops it. The live clock, if any, takes the new list.
// When the loopback service cannot start (logged), the list lacks it. The service stops when the game
// ends; without a game nothing is configured (logged) and the list is empty.
std::vector<CloudTimeManager::CloudTime> ConfigureTimeSources(TimeSourceMode mode);
// The list of the game's last ConfigureTimeSources; configures the default mode when nothing was
// configured.
std::vector<CloudTimeManager::CloudTime> ConfiguredTimeSources();
// The game's running loopback time service, or null.
engine::LoopbackTimeService* LoopbackTimeSource();

}  // namespace Tovarin
