/*
 * Fetches the time over HTTP, publishes it in state shared by the whole game and advances it frame
 * by frame. A fetch routine tries the configured sources in turn, TryReadTime turns a reply into a
 * UTC instant, and the result goes to the shared state before the events fire. A second routine,
 * started when the first fetch ends, adds frame time, calls the listeners and asks for the next
 * fetch. The shared state, the registered clock and the template live in ClockGame, one per
 * running game, so they do not depend on the life of a clock object.
 */
#include "shell/clock/cloud_time_manager.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/net/reachability.h"
#include "engine/storage/resources.h"
#include "engine/text/composite_format.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "shell/clock/time_sources.h"

namespace Tovarin {

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;
using engine::TimeSpan;

// Replies come from outside; a runaway text must not flood the log.
std::string Clip(std::string_view text) {
    constexpr size_t kMax = 64;
    // A text of 64 bytes passes whole; one of 65 comes back as its first 64 bytes plus "...", 67
    // in all.
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

// Whether a date format reads seconds: a custom format with an unquoted "s", or a standard one that
// carries the time to the second.
bool FormatHasSeconds(std::string_view format) {
    // A single character is a standard format name, not a custom pattern, so it is looked up in a
    // list instead of being scanned.
    if (format.size() == 1) return std::string_view("FGOoRrsTuU").find(format[0]) != std::string_view::npos;
    // Holds the quote character that opened the current literal, or 0 outside one.
    // "yyyy-MM-dd'T'HH:mm" gives false, and an "s" inside quotes or after a backslash does not
    // count; "HH:mm:ss" gives true at its first "s".
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == 's') {
            return true;
        }
    }
    return false;
}

std::string TextField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A clock counts as gone once destruction of it or of its object has been requested, even while
// the pointer is still non-null.
bool Alive(const CloudTimeManager* clock) {
    return clock && !clock->destroyRequested() && !clock->gameObject().destroyRequested();
}

// A missing resource or one that is not a JSON object gives an empty template, which Instance
// tests for. A single bad field is milder: it is logged, its default stays and the other fields
// still apply.
engine::Template TemplateFromResource() {
    const std::string resource = CloudTimeManager::kTemplateResource;
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Error(resource + ": the clock's template is missing");
        return {};
    }
    // With exceptions switched off, a syntax error yields a discarded value, which fails the
    // is_object test just as an array would.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error(resource + ": not a JSON object");
        return {};
    }
    std::string name = "CloudTimeManager";
    bool active = true;
    float timeout = 10.0f;
    if (auto it = json.find("name"); it != json.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            name = it->get<std::string>();
        else
            engine::Log::Error(resource + ": name: expected a non-empty text");
    }
    if (auto it = json.find("active"); it != json.end()) {
        if (it->is_boolean())
            active = it->get<bool>();
        else
            engine::Log::Error(resource + ": active: expected true or false");
    }
    // 0 is accepted and means no time-out; -1 is logged and leaves the 10 seconds in place.
    if (auto it = json.find("requestTimeout"); it != json.end()) {
        if (it->is_number() && it->get<double>() >= 0 && std::isfinite(it->get<double>()))
            timeout = it->get<float>();
        else
            engine::Log::Error(resource + ": requestTimeout: expected seconds, 0 or more");
    }
    return engine::Template(
        name,
        [timeout](engine::GameObject& object) {
            // These fields may be set after the clock's Awake has started the fetch. That works
            // because the fetch routine waits for the end of the frame before it reads them.
            auto* clock = object.AddComponent<CloudTimeManager>();
            clock->cloudTimeFormats = ConfiguredTimeSources();
            clock->requestTimeout = timeout;
        },
        active);
}

// One game's clock: what its clocks share, the registered clock and the clock's template.
struct ClockGame {
    CloudTimeManager::SharedState shared;
    engine::Ref<CloudTimeManager> instance;
    engine::Template clockTemplate;
};

// The current game's without making it; null when no game runs or it has no clock state yet.
ClockGame* FindGame() {
    engine::Player* player = engine::Player::Current();
    return player ? player->FindService<ClockGame>() : nullptr;
}

}  // namespace

bool CloudTimeManager::CloudTimeResult::TryRead(std::string_view text, CloudTimeResult& result,
                                                std::string& error) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "The time reply is not a JSON object";
        return false;
    }
    result.datetime = TextField(json, "datetime");
    result.currentDateTime = TextField(json, "currentDateTime");
    result.utcOffset = TextField(json, "utcOffset");
    result.dayOfTheWeek = TextField(json, "dayOfTheWeek");
    result.timeZoneName = TextField(json, "timeZoneName");
    auto fileTime = json.find("currentFileTime");
    // The is_number test comes first because get<double> throws on a text or null, and this reader
    // reports trouble through its return value.
    result.currentFileTime = fileTime != json.end() && fileTime->is_number() ? fileTime->get<double>() : 0;
    result.ordinalDate = TextField(json, "ordinalDate");
    result.serviceResponse = TextField(json, "serviceResponse");
    return true;
}

bool CloudTimeManager::TryReadTime(std::string_view reply, const CloudTime& source, DateTime& time,
                                   std::string& error) {
    CloudTimeResult result;
    if (!CloudTimeResult::TryRead(reply, result, error)) return false;
    // A currentDateTime that is absent, null or not a text was read as empty, so each of these
    // cases falls back to datetime.
    const std::string& text = result.currentDateTime.empty() ? result.datetime : result.currentDateTime;
    if (text.empty()) {
        error = "The time reply has no currentDateTime or datetime";
        return false;
    }
    // `time` is written only after parsing and conversion have both succeeded, so a false return
    // leaves the caller's value as it was. A throw while parsing becomes an ordinary failed read.
    try {
        DateTime parsed;
        // A zone in the text gives the instant; without one the source is taken to answer in UTC.
        if (!DateTime::TryParseExact(text, source.timeFormat, parsed, DateTimeStyles::RoundtripKind)) {
            error = "'" + Clip(text) + "' does not match the time format '" + source.timeFormat + "'";
            return false;
        }
        // A text with an offset parses as Local and is parsed again to get UTC:
        // "2024-05-01T12:30:00.000000+02:00" becomes 10:30 UTC. The same time without an offset,
        // under a format without one, stays 12:30 and is only marked as UTC.
        if (parsed.Kind() == DateTimeKind::Local)
            DateTime::TryParseExact(text, source.timeFormat, parsed, DateTimeStyles::AdjustToUniversal);
        else
            parsed = DateTime::SpecifyKind(parsed, DateTimeKind::Utc);
        // A source that answers to the minute gets the device's seconds; one with seconds is taken as is.
        if (!FormatHasSeconds(source.timeFormat))
            parsed = parsed.AddTicks(DateTime::UtcNow().Second() * TimeSpan::TicksPerSecond);
        time = parsed;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

CloudTimeManager::SharedState* CloudTimeManager::Shared() {
    ClockGame* game = engine::PerPlayer<ClockGame>();
    return game ? &game->shared : nullptr;
}

// Like the other accessors below, it goes through FindGame, so reading the time creates no state.
// Before a clock state exists the caller gets the default DateTime, so check currentState before
// relying on the value.
DateTime CloudTimeManager::now() {
    const ClockGame* game = FindGame();
    return game ? game->shared.now : DateTime();
}

DateTime CloudTimeManager::cloudTimeDate() {
    const ClockGame* game = FindGame();
    return game ? game->shared.cloudTimeDate : DateTime();
}

CloudTimeManager::State CloudTimeManager::currentState() {
    const ClockGame* game = FindGame();
    return game ? game->shared.currentState : State::NotInitialized;
}

std::string CloudTimeManager::errorMessage() {
    const ClockGame* game = FindGame();
    return game ? game->shared.errorMessage : std::string();
}

int CloudTimeManager::connectionRetries() {
    const ClockGame* game = FindGame();
    return game ? game->shared.connectionRetries : 0;
}

CloudTimeManager* CloudTimeManager::Instance() {
    ClockGame* game = engine::PerPlayer<ClockGame>();
    if (!game) return nullptr;
    if (CloudTimeManager* live = game->instance.get(); Alive(live)) return live;
    // Covers a clock that sits in a loaded scene but has not registered itself; it is remembered
    // so that the next call skips the search.
    for (CloudTimeManager* found : engine::FindObjectsOfType<CloudTimeManager>()) {
        if (Alive(found)) {
            game->instance = found;
            return found;
        }
    }
    engine::Template made = GetTemplate();
    if (!made) return nullptr;  // logged by the loader
    engine::GameObject* copy = made.Instantiate();
    engine::DontDestroyOnLoad(copy);
    auto* clock = copy->GetComponent<CloudTimeManager>();
    if (!clock) {
        engine::Log::Error(std::string(kTemplateResource) + ": the template has no CloudTimeManager");
        // The copy was already made persistent, so it has to be removed here or it would outlast
        // scene changes without a clock.
        engine::Destroy(copy);
        return nullptr;
    }
    // An inactive template's clock registers (and starts fetching) when it is activated.
    if (!Alive(game->instance.get())) game->instance = clock;
    return game->instance.get();
}

CloudTimeManager* CloudTimeManager::Registered() {
    const ClockGame* game = FindGame();
    CloudTimeManager* live = game ? game->instance.get() : nullptr;
    return Alive(live) ? live : nullptr;
}

engine::Template CloudTimeManager::GetTemplate() {
    ClockGame* game = engine::PerPlayer<ClockGame>();
    if (!game) return TemplateFromResource();
    // An empty template tests as false, so a failed load is not remembered and the next call reads
    // the resource again.
    if (!game->clockTemplate) game->clockTemplate = TemplateFromResource();
    return game->clockTemplate;
}

void CloudTimeManager::SetTemplate(engine::Template value) {
    if (ClockGame* game = engine::PerPlayer<ClockGame>()) game->clockTemplate = std::move(value);
}

void CloudTimeManager::Awake() {
    ClockGame& game = *engine::PerPlayer<ClockGame>();  // a behaviour lives in a game
    // The duplicate leaves before StartFetch, so it sends no request and does not disturb the
    // registered clock or the shared time.
    if (CloudTimeManager* other = game.instance.get(); Alive(other) && other != this) {
        engine::Destroy(&gameObject());
        return;
    }
    game.instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    StartFetch();
}

void CloudTimeManager::OnDestroy() {
    AbortRequest();
    ClockGame* game = FindGame();
    // The comparison matters when a duplicate is destroyed: without it, its end would unregister
    // the clock still in use. FindGame is used so that teardown does not create a new state.
    if (game && game->instance.get() == this) game->instance.reset();
}

void CloudTimeManager::AddOnTickListener(TickListener listener) {
    for (const TickListener& listed : onTickCallbacks)
        if (listed.SameAs(listener)) return;
    onTickCallbacks.push_back(std::move(listener));
}

void CloudTimeManager::RemoveOnTickListener(const TickListener& listener) {
    // Stopping at the first match is enough because AddOnTickListener refuses duplicates. Erasing
    // in place keeps the call order of the rest.
    for (size_t i = 0; i < onTickCallbacks.size(); ++i) {
        if (onTickCallbacks[i].SameAs(listener)) {
            onTickCallbacks.erase(onTickCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// `now` and cloudTimeDate keep their values and a running tick routine goes on counting; IsLoaded
// and currentState are what show that the time is no longer synchronized. The routine is stopped
// before its request is aborted, so nothing is left waiting on that request.
void CloudTimeManager::Reconnect() {
    SharedState& shared = *Shared();  // a behaviour lives in a game
    shared.errorMessage.clear();
    IsLoaded = false;
    shared.currentState = State::NotInitialized;
    if (mainRoutine) StopRoutine(mainRoutine);
    mainRoutine = {};
    AbortRequest();
    StartFetch();
}

void CloudTimeManager::CheckConnection() {
    // A failed fetch leaves FailedToInitialize behind, so this call does nothing from then on and
    // Reconnect is the way to start again.
    if (IsLoaded && currentState() == State::Initialized && !fetchRunning()) StartFetch();
}

// The handle alone does not prove that the routine is still active, so the game's routine
// scheduler is asked as well.
bool CloudTimeManager::fetchRunning() const {
    engine::Player* player = engine::Player::Current();
    return mainRoutine && player && player->routines().IsRunning(mainRoutine);
}

bool CloudTimeManager::tickRunning() const {
    engine::Player* player = engine::Player::Current();
    return tickRoutine && player && player->routines().IsRunning(tickRoutine);
}

void CloudTimeManager::StartFetch() {
    mainRoutine = StartRoutine(InitializeCloudTime(kMaxRetries));
}

void CloudTimeManager::AbortRequest() {
    // Nobody waits for it any more; without this a slow source would hold a transfer until its time-out.
    if (request) request->Abort();
    request.reset();
}

engine::Routine CloudTimeManager::InitializeCloudTime(int maxRetries) {
    co_await engine::WaitForEndOfFrame{};
    // StartRoutine has returned by now; a Reconnect from an event handler below replaces the handle.
    const engine::RoutineHandle self = mainRoutine;
    // Routines end before their game's state is freed.
    SharedState& shared = *Shared();
    shared.connectionRetries = 0;
    size_t index = 0;
    bool fetched = false;
    DateTime time;
    std::string lastUrl;
    // With no sources the loop is skipped and the failure branch below reports this message.
    if (cloudTimeFormats.empty()) shared.errorMessage = "No time source is configured";

    while (shared.connectionRetries < maxRetries && !cloudTimeFormats.empty()) {
        // The list may have shrunk during the last wait, so the index is checked again before use.
        if (index >= cloudTimeFormats.size()) index = 0;
        const CloudTime source = cloudTimeFormats[index];  // the list may change while waiting
        lastUrl = source.url;
        // The local pointer keeps the request alive across the wait, while the member gives
        // Reconnect and OnDestroy something to abort.
        std::shared_ptr<engine::HttpRequest> pending =
            engine::HttpRequest::Get(source.url, requestTimeout > 0 ? requestTimeout : 0);
        request = pending;
        co_await pending->Wait();
        // Cleared only if it is still this request, so that a newer one stored meanwhile is not
        // dropped.
        if (request == pending) request.reset();

        std::string error;
        const bool transportError = pending->result() != engine::HttpResult::Success;
        if (transportError)
            error = pending->error();
        else if (TryReadTime(pending->text(), source, time, error)) {
            fetched = true;
            break;
        }

        // Counts failed tries over all sources together, not per source. With a limit of 5 the
        // fifth failure ends the loop.
        ++shared.connectionRetries;
        engine::Log::Warning(
            engine::Format("Error Loading Cloud Time {0} with error {1}. Retrying connection {2}", source.url,
                           error, shared.connectionRetries));
        shared.errorMessage = error;
        // A transport error that mentions 503 waits one real second before the next try; other
        // failures, unreadable replies included, go on in the next frame.
        if (transportError && error.find("503") != std::string::npos) {
            // Reached on the last try of a re-sync. Leaving here skips the failure branch, so the
            // state stays as it was and OnDisconnected is not raised. The tick routine was started
            // by the fetch that set IsLoaded.
            if (IsLoaded && shared.connectionRetries == maxRetries) {
                // The service is busy; keep the time we have and let re-synchronization go on.
                if (mainRoutine == self) mainRoutine = {};
                co_return;
            }
            co_await engine::WaitForSecondsRealtime{1.0f};
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
        // Moves to the next source after a failure: two sources and five tries give the order 0,
        // 1, 0, 1, 0. The emptiness test guards the modulo against a division by zero.
        if (!cloudTimeFormats.empty()) index = (index + 1) % cloudTimeFormats.size();
    }

    if (!fetched) {
        engine::Log::Error("Error Loading Cloud Time: " + lastUrl + " Error:" + shared.errorMessage);
        // Set before the event, so a handler that reads currentState already sees the failure.
        shared.currentState = State::FailedToInitialize;
        OnDisconnected.Invoke();
    } else {
        // cloudTimeDate keeps the fetched value until the next successful fetch, while Tick moves
        // `now` on from it. A re-sync overwrites `now`, which can therefore step forwards or
        // backwards.
        shared.cloudTimeDate = time;
        shared.now = time;
        engine::Log::Info("Time Cloud: " + engine::Format("{0:D4}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}",
                                                          time.Year(), time.Month(), time.Day(), time.Hour(),
                                                          time.Minute(), time.Second()));
        shared.currentState = State::Initialized;
        IsLoaded = true;
        onLoadTimeData.Invoke();
    }
    // Started after success and failure alike. The test keeps re-syncs from adding a second tick
    // routine, which would advance `now` twice per frame.
    if (!tickRunning()) tickRoutine = StartRoutine(Tick());
    // A handler may have called Reconnect and stored a new handle; clearing that one would make
    // fetchRunning report false during the new fetch.
    if (mainRoutine == self) mainRoutine = {};
}

// Has no exit of its own. After a failed first fetch it still runs and counts up from whatever
// `now` holds, so listeners are called before any time is known.
engine::Routine CloudTimeManager::Tick() {
    SharedState& shared = *Shared();  // routines end before their game's state is freed
    for (;;) {
        const float delta = engine::Time::unscaledDeltaTime();
        // Whole ticks: adding seconds would round every frame to the millisecond.
        shared.now = shared.now.AddTicks(std::llround(static_cast<double>(delta) * TimeSpan::TicksPerSecond));
        // Called after `now` has advanced, so listeners see this frame's time.
        CallTickListeners();
        if (!fetchRunning() && !(followsGameTime && IsLoaded)) {
            // The countdown stands still while a fetch runs. With frames of 0.5 s it goes from 3.0
            // to 0 in six frames and fires on the seventh, since 0 is not below 0. Without a
            // network it fires at once, and CheckConnection decides whether a fetch may start.
            resyncTimer -= delta;
            if (resyncTimer < 0 ||
                engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
                resyncTimer = kResyncSeconds;
                CheckConnection();
            }
        }
        co_await engine::NextFrame{};
    }
}

void CloudTimeManager::CallTickListeners() {
    // The count is re-read at every step: a removed listener's successor moves into its slot and is
    // called in the same pass.
    for (size_t i = 0; i < onTickCallbacks.size();) {
        // The index stays put after an erase. In the list A, B, C with B's target destroyed, C
        // moves to index 1 and is looked at next.
        if (onTickCallbacks[i].targetDestroyed()) {
            engine::Log::Info("Removing " + onTickCallbacks[i].methodName() +
                              " callback as target object was destroyed");
            onTickCallbacks.erase(onTickCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TickListener listener = onTickCallbacks[i];  // the list may change under the call
        // An exception is logged here so that one failing listener neither keeps the later ones
        // from being called nor ends the tick routine, which would stop the clock.
        try {
            listener();
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        } catch (...) {
            engine::Log::Exception(std::string_view("unknown exception"));
        }
        ++i;
    }
}

}  // namespace Tovarin
