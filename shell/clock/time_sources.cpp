/*
 * Turns the settings resource into the list of sources the clock asks for the time, and runs the
 * loopback service that can be one of them. Load reads the JSON field by field, logging what it
 * cannot use and keeping the defaults. ConfigureTimeSources picks sources by mode, starts or stops
 * the service, stores the list in the current game's state and hands it to a registered clock.
 * ConfiguredTimeSources and LoopbackTimeSource read that state back.
 */
#include "shell/clock/time_sources.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/net/loopback_time_service.h"
#include "engine/storage/resources.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

namespace {

// One game's sources; the loopback service stops when its game ends.
struct TimeSourcesState {
    std::unique_ptr<engine::LoopbackTimeService> loopback;
    // Unset means not configured yet. An empty list is a valid result and is returned as it
    // stands, without configuring again.
    std::optional<std::vector<CloudTimeManager::CloudTime>> configured;
};

// Null when no game runs, and also when the game holds no such state, so callers check the result
// before using it.
TimeSourcesState* FindState() {
    engine::Player* player = engine::Player::Current();
    return player ? player->FindService<TimeSourcesState>() : nullptr;
}

void Problem(const std::string& field, const std::string& what) {
    engine::Log::Error(std::string(TimeSourceSettings::kResource) + ": " + field + ": " + what);
}

// Reads a text field when present; a value of another kind is reported and the default kept.
void ReadText(const nlohmann::json& object, const char* key, const std::string& field, std::string& value,
              bool required = false) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Problem(field, "missing");
        return;
    }
    // An empty text is refused like a wrong kind, so this never stores one; Load relies on that
    // when it looks at the path's first character.
    if (it->is_string() && !it->get<std::string>().empty())
        value = it->get<std::string>();
    else
        Problem(field, "expected a non-empty text");
}

}  // namespace

const char* ToString(TimeSourceMode mode) {
    switch (mode) {
        case TimeSourceMode::Loopback:
            return "loopback";
        case TimeSourceMode::Public:
            return "public";
        case TimeSourceMode::Both:
            return "both";
    }
    // Reached only by a value outside the enumeration, for instance one cast from an integer.
    return "loopback";
}

bool TryParseTimeSourceMode(std::string_view text, TimeSourceMode& mode) {
    // Comparing with ToString keeps one spelling for both directions. The match is exact, so
    // "Loopback" fails, and a failure leaves the caller's mode as it was.
    for (TimeSourceMode candidate :
         {TimeSourceMode::Loopback, TimeSourceMode::Public, TimeSourceMode::Both}) {
        if (text == ToString(candidate)) {
            mode = candidate;
            return true;
        }
    }
    return false;
}

TimeSourceSettings TimeSourceSettings::Load() {
    TimeSourceSettings settings;
    std::optional<std::string> text = engine::Resources::LoadText(kResource);
    if (!text) {
        engine::Log::Error(std::string(kResource) + ": missing; only the loopback time service is known");
        return settings;
    }
    // With exceptions turned off, broken text gives a discarded value, which is not an object
    // either, so syntax errors and a wrong top-level kind both end in the branch below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error(std::string(kResource) +
                           ": not a JSON object; only the loopback time service is known");
        return settings;
    }

    if (auto it = json.find("mode"); it != json.end()) {
        // The kind is tested first because get<std::string>() throws on anything but a string. A
        // failed parse leaves the default mode in place.
        if (!it->is_string() || !TryParseTimeSourceMode(it->get<std::string>(), settings.mode))
            Problem("mode", "expected \"loopback\", \"public\" or \"both\"");
    }

    if (auto it = json.find("loopback"); it != json.end()) {
        if (it->is_object()) {
            ReadText(*it, "name", "loopback.name", settings.loopbackName);
            ReadText(*it, "path", "loopback.path", settings.loopbackPath);
            if (settings.loopbackPath.front() != '/') {
                Problem("loopback.path", "expected a path starting with \"/\"");
                // ReadText has already overwritten the path, so the default has to come from a
                // fresh settings object.
                settings.loopbackPath = TimeSourceSettings().loopbackPath;
            }
            ReadText(*it, "timeFormat", "loopback.timeFormat", settings.loopbackTimeFormat);
            if (auto offset = it->find("utcOffsetMinutes"); offset != it->end()) {
                // The library does not count 60.0 as an integer, so it is reported although its
                // value is whole. Both ends of the range, -840 and 840, are accepted.
                if (offset->is_number_integer() && offset->get<long long>() >= -14 * 60 &&
                    offset->get<long long>() <= 14 * 60)
                    settings.loopbackUtcOffsetMinutes = offset->get<int>();
                else
                    Problem("loopback.utcOffsetMinutes", "expected whole minutes from -840 to 840");
            }
        } else {
            Problem("loopback", "expected an object");
        }
    }

    if (auto it = json.find("public"); it != json.end()) {
        if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                // Gives messages an index to point at, such as "public[0].url: missing".
                const std::string field = "public[" + std::to_string(i) + "]";
                const nlohmann::json& entry = (*it)[i];
                if (!entry.is_object()) {
                    Problem(field, "expected an object");
                    continue;
                }
                CloudTimeManager::CloudTime source;
                ReadText(entry, "name", field + ".name", source.name);
                ReadText(entry, "url", field + ".url", source.url, true);
                ReadText(entry, "timeFormat", field + ".timeFormat", source.timeFormat);
                if (source.url.empty()) continue;  // reported; a source without an address cannot answer
                settings.publicSources.push_back(std::move(source));
            }
        } else {
            Problem("public", "expected an array");
        }
    }
    return settings;
}

// Loads the resource anew on each call, so problems in it are logged again each time.
TimeSourceMode DefaultTimeSourceMode() {
    return TimeSourceSettings::Load().mode;
}

std::vector<CloudTimeManager::CloudTime> ConfigureTimeSources(TimeSourceMode mode) {
    TimeSourcesState* game = engine::PerPlayer<TimeSourcesState>();
    if (!game) {
        engine::Log::Error("Time sources: no game runs; nothing is configured");
        return {};
    }
    TimeSourcesState& s = *game;
    const TimeSourceSettings settings = TimeSourceSettings::Load();
    std::vector<CloudTimeManager::CloudTime> sources;

    // Public sources go in first, which puts the loopback source last in Both mode.
    if (mode == TimeSourceMode::Public || mode == TimeSourceMode::Both) sources = settings.publicSources;

    if (mode == TimeSourceMode::Loopback || mode == TimeSourceMode::Both) {
        // A running service is kept, and its address with it. The path, format and offset are
        // handed over only when a service is built, so later changes to them do not reach a
        // running one.
        if (!s.loopback || !s.loopback->running()) {
            engine::LoopbackTimeServiceOptions options;
            options.paths = {settings.loopbackPath};
            options.timeFormat = settings.loopbackTimeFormat;
            options.utcOffsetMinutes = settings.loopbackUtcOffsetMinutes;
            // Destroys a stopped service before its successor is built; the assignment alone would
            // build the new one first.
            s.loopback.reset();
            s.loopback = std::make_unique<engine::LoopbackTimeService>(std::move(options));
            if (!s.loopback->Start()) {
                engine::Log::Error("The loopback time service could not start; the clock goes without it");
                // With the pointer empty, LoopbackTimeSource returns null and the next loopback
                // configuration tries to start again.
                s.loopback.reset();
            }
        }
        if (s.loopback)
            sources.push_back(
                {settings.loopbackName, s.loopback->url(settings.loopbackPath), settings.loopbackTimeFormat});
    } else if (s.loopback) {
        s.loopback.reset();  // stops it
    }

    s.configured = sources;
    engine::Log::Info(std::string("Time sources: ") + ToString(mode) + ", " + std::to_string(sources.size()) +
                      (sources.size() == 1 ? " source" : " sources"));
    // A clock that is already registered would otherwise go on with its old list.
    if (CloudTimeManager* clock = CloudTimeManager::Registered()) clock->cloudTimeFormats = sources;
    return sources;
}

std::vector<CloudTimeManager::CloudTime> ConfiguredTimeSources() {
    const TimeSourcesState* s = FindState();
    // Without a game this ends in ConfigureTimeSources, which logs the error and returns an empty
    // list.
    if (!s || !s->configured) return ConfigureTimeSources(DefaultTimeSourceMode());
    return *s->configured;
}

// The game's state owns the service. The pointer dies when the mode changes to Public or the game
// ends, so ask again instead of keeping it.
engine::LoopbackTimeService* LoopbackTimeSource() {
    const TimeSourcesState* s = FindState();
    return s ? s->loopback.get() : nullptr;
}

}  // namespace Tovarin
