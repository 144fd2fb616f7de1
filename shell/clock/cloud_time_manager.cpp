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
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

// Whether a date format reads seconds: a custom format with an unquoted "s", or a standard one that
// carries the time to the second.
bool FormatHasSeconds(std::string_view format) {
    if (format.size() == 1) return std::string_view("FGOoRrsTuU").find(format[0]) != std::string_view::npos;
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

bool Alive(const CloudTimeManager* clock) {
    return clock && !clock->destroyRequested() && !clock->gameObject().destroyRequested();
}

engine::Template TemplateFromResource() {
    const std::string resource = CloudTimeManager::kTemplateResource;
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Error(resource + ": the clock's template is missing");
        return {};
    }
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
    if (auto it = json.find("requestTimeout"); it != json.end()) {
        if (it->is_number() && it->get<double>() >= 0 && std::isfinite(it->get<double>()))
            timeout = it->get<float>();
        else
            engine::Log::Error(resource + ": requestTimeout: expected seconds, 0 or more");
    }
    return engine::Template(
        name,
        [timeout](engine::GameObject& object) {
            auto* clock = object.AddComponent<CloudTimeManager>();
            clock->cloudTimeFormats = ConfiguredTimeSources();
            clock->requestTimeout = timeout;
        },
        active);
}

}  // namespace

engine::Ref<CloudTimeManager> CloudTimeManager::instance;
engine::Template CloudTimeManager::clockTemplate;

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
    result.currentFileTime = fileTime != json.end() && fileTime->is_number() ? fileTime->get<double>() : 0;
    result.ordinalDate = TextField(json, "ordinalDate");
    result.serviceResponse = TextField(json, "serviceResponse");
    return true;
}

bool CloudTimeManager::TryReadTime(std::string_view reply, const CloudTime& source, DateTime& time,
                                   std::string& error) {
    CloudTimeResult result;
    if (!CloudTimeResult::TryRead(reply, result, error)) return false;
    const std::string& text = result.currentDateTime.empty() ? result.datetime : result.currentDateTime;
    if (text.empty()) {
        error = "The time reply has no currentDateTime or datetime";
        return false;
    }
    try {
        DateTime parsed;
        // A zone in the text gives the instant; without one the source is taken to answer in UTC.
        if (!DateTime::TryParseExact(text, source.timeFormat, parsed, DateTimeStyles::RoundtripKind)) {
            error = "'" + Clip(text) + "' does not match the time format '" + source.timeFormat + "'";
            return false;
        }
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

CloudTimeManager* CloudTimeManager::Instance() {
    if (CloudTimeManager* live = instance.get(); Alive(live)) return live;
    if (!engine::Player::Current()) return nullptr;
    for (CloudTimeManager* found : engine::FindObjectsOfType<CloudTimeManager>()) {
        if (Alive(found)) {
            instance = found;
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
        engine::Destroy(copy);
        return nullptr;
    }
    // An inactive template's clock registers (and starts fetching) when it is activated.
    if (!Alive(instance.get())) instance = clock;
    return instance.get();
}

CloudTimeManager* CloudTimeManager::Registered() {
    CloudTimeManager* live = instance.get();
    return Alive(live) ? live : nullptr;
}

engine::Template CloudTimeManager::GetTemplate() {
    if (!clockTemplate) clockTemplate = TemplateFromResource();
    return clockTemplate;
}

void CloudTimeManager::SetTemplate(engine::Template value) {
    clockTemplate = std::move(value);
}

void CloudTimeManager::ResetState() {
    now = DateTime();
    cloudTimeDate = DateTime();
    currentState = State::NotInitialized;
    errorMessage.clear();
    connectionRetries = 0;
    instance.reset();
    clockTemplate = engine::Template();
}

void CloudTimeManager::Awake() {
    if (CloudTimeManager* other = instance.get(); Alive(other) && other != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    StartFetch();
}

void CloudTimeManager::OnDestroy() {
    AbortRequest();
    if (instance.get() == this) instance.reset();
}

void CloudTimeManager::AddOnTickListener(TickListener listener) {
    for (const TickListener& listed : onTickCallbacks)
        if (listed.SameAs(listener)) return;
    onTickCallbacks.push_back(std::move(listener));
}

void CloudTimeManager::RemoveOnTickListener(const TickListener& listener) {
    for (size_t i = 0; i < onTickCallbacks.size(); ++i) {
        if (onTickCallbacks[i].SameAs(listener)) {
            onTickCallbacks.erase(onTickCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CloudTimeManager::Reconnect() {
    errorMessage.clear();
    IsLoaded = false;
    currentState = State::NotInitialized;
    if (mainRoutine) StopRoutine(mainRoutine);
    mainRoutine = {};
    AbortRequest();
    StartFetch();
}

void CloudTimeManager::CheckConnection() {
    if (IsLoaded && currentState == State::Initialized && !fetchRunning()) StartFetch();
}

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
    connectionRetries = 0;
    size_t index = 0;
    bool fetched = false;
    DateTime time;
    std::string lastUrl;
    if (cloudTimeFormats.empty()) errorMessage = "No time source is configured";

    while (connectionRetries < maxRetries && !cloudTimeFormats.empty()) {
        if (index >= cloudTimeFormats.size()) index = 0;
        const CloudTime source = cloudTimeFormats[index];  // the list may change while waiting
        lastUrl = source.url;
        std::shared_ptr<engine::HttpRequest> pending =
            engine::HttpRequest::Get(source.url, requestTimeout > 0 ? requestTimeout : 0);
        request = pending;
        co_await pending->Wait();
        if (request == pending) request.reset();

        std::string error;
        const bool transportError = pending->result() != engine::HttpResult::Success;
        if (transportError)
            error = pending->error();
        else if (TryReadTime(pending->text(), source, time, error)) {
            fetched = true;
            break;
        }

        ++connectionRetries;
        engine::Log::Warning(
            engine::Format("Error Loading Cloud Time {0} with error {1}. Retrying connection {2}", source.url,
                           error, connectionRetries));
        errorMessage = error;
        if (transportError && error.find("503") != std::string::npos) {
            if (IsLoaded && connectionRetries == maxRetries) {
                // The service is busy; keep the time we have and let re-synchronization go on.
                if (mainRoutine == self) mainRoutine = {};
                co_return;
            }
            co_await engine::WaitForSecondsRealtime{1.0f};
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
        if (!cloudTimeFormats.empty()) index = (index + 1) % cloudTimeFormats.size();
    }

    if (!fetched) {
        engine::Log::Error("Error Loading Cloud Time: " + lastUrl + " Error:" + errorMessage);
        currentState = State::FailedToInitialize;
        OnDisconnected.Invoke();
    } else {
        cloudTimeDate = time;
        now = cloudTimeDate;
        engine::Log::Info("Time Cloud: " + engine::Format("{0:D4}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}",
                                                          cloudTimeDate.Year(), cloudTimeDate.Month(),
                                                          cloudTimeDate.Day(), cloudTimeDate.Hour(),
                                                          cloudTimeDate.Minute(), cloudTimeDate.Second()));
        currentState = State::Initialized;
        IsLoaded = true;
        onLoadTimeData.Invoke();
    }
    if (!tickRunning()) tickRoutine = StartRoutine(Tick());
    if (mainRoutine == self) mainRoutine = {};
}

engine::Routine CloudTimeManager::Tick() {
    for (;;) {
        const float delta = engine::Time::unscaledDeltaTime();
        // Whole ticks: adding seconds would round every frame to the millisecond.
        now = now.AddTicks(std::llround(static_cast<double>(delta) * TimeSpan::TicksPerSecond));
        CallTickListeners();
        if (!fetchRunning()) {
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
        if (onTickCallbacks[i].targetDestroyed()) {
            engine::Log::Info("Removing " + onTickCallbacks[i].methodName() +
                              " callback as target object was destroyed");
            onTickCallbacks.erase(onTickCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TickListener listener = onTickCallbacks[i];  // the list may change under the call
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
