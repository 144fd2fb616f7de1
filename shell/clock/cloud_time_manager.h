#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "engine/text/enum_names.h"
#include "shell/clock/tick_listener.h"

namespace engine {
class HttpRequest;
}

namespace Tovarin {

// The game's trusted wall clock. It fetches the current time from time web services (never from the
// device), keeps it running with the unscaled frame time, re-synchronizes every 3 s while synchronized,
// and calls per-frame tick listeners. `now` is a UTC instant.
//
// One instance, kept across scene loads: a second clock destroys its own object when created. The first
// starts a fetch of 5 tries when created; the tick routine runs from the end of the first fetch on.
class CloudTimeManager : public engine::Behaviour {
  public:
    enum class State { NotInitialized = 0, Initializing = 1, Initialized = 2, FailedToInitialize = 3 };

    static constexpr const char* kDefaultTimeFormat = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";
    static constexpr const char* kTemplateResource = "Singletons/CloudTimeManager";
    static constexpr int kMaxRetries = 5;
    static constexpr float kResyncSeconds = 3.0f;

    // One time source. Its address is a setting (see time_sources.h).
    struct CloudTime {
        std::string name;
        std::string url;
        std::string timeFormat = kDefaultTimeFormat;
    };

    // The JSON reply of a time source, read by field name. Only currentDateTime and datetime are used.
    struct CloudTimeResult {
        std::string datetime;
        std::string currentDateTime;
        std::string utcOffset;
        std::string dayOfTheWeek;
        std::string timeZoneName;
        double currentFileTime = 0;
        std::string ordinalDate;
        std::string serviceResponse;

        // Fields of the wrong kind (a null `serviceResponse`, say) read as empty. False, with `error`
        // set, when the text is not a JSON object.
        static bool TryRead(std::string_view text, CloudTimeResult& result, std::string& error);
    };

    // The game's clock state, shared by its clocks (it outlives a clock) and read by every timed feature.
    struct SharedState {
        engine::DateTime now{};
        engine::DateTime cloudTimeDate{};
        State currentState = State::NotInitialized;
        std::string errorMessage;
        int connectionRetries = 0;
    };
    // The current game's; null when no game runs.
    static SharedState* Shared();
    // Its fields; the defaults when no game runs.
    static engine::DateTime now();
    static engine::DateTime cloudTimeDate();
    static State currentState();
    static std::string errorMessage();
    static int connectionRetries();

    // The game's registered clock; else one found in the loaded scenes; else a copy of the clock's
    // template, placed as a persistent object (it starts its first fetch at once). Null when no game runs
    // or no template can be had (logged).
    static CloudTimeManager* Instance();
    // The registered clock without looking for or making one; null when there is none.
    static CloudTimeManager* Registered();
    // The game's clock template: the one given to SetTemplate, else the one described by the resource
    // "Singletons/CloudTimeManager", whose clock takes the configured time sources. Without a game
    // SetTemplate keeps nothing.
    static engine::Template GetTemplate();
    static void SetTemplate(engine::Template clockTemplate);

    // The trusted time from a source's reply: currentDateTime, else datetime, parsed exactly with the
    // source's format as a UTC instant (a text without zone counts as UTC). Formats without a seconds
    // field get the seconds of the device's clock. False, with `error` set, when the reply does not fit.
    static bool TryReadTime(std::string_view reply, const CloudTime& source, engine::DateTime& time,
                            std::string& error);

    // ---- authored fields ----
    std::vector<CloudTime> cloudTimeFormats;
    // Seconds before a request to a time source counts as a failed try (0: wait forever).
    float requestTimeout = 10.0f;

    // At least one fetch succeeded since start or the last Reconnect.
    bool IsLoaded = false;
    // Once loaded, the clock counts the frames' time on its own and asks no more: for the autoplay, which
    // plays faster than real time, so its timers run on the time it plays and a seed replays exactly.
    bool followsGameTime = false;
    // After every successful fetch: the first and every re-sync.
    engine::Event<> onLoadTimeData;
    // When a fetch ends without a time.
    engine::Event<> OnDisconnected;
    // Tick listeners in call order.
    std::vector<TickListener> onTickCallbacks;

    // Appends unless the same callback is listed already.
    void AddOnTickListener(TickListener listener);
    void RemoveOnTickListener(const TickListener& listener);
    template <auto Method, class C>
    void AddOnTickListener(C* target) {
        AddOnTickListener(TickListener::Of<Method>(target));
    }
    template <auto Method, class C>
    void RemoveOnTickListener(C* target) {
        RemoveOnTickListener(TickListener::Of<Method>(target));
    }

    // Forgets the time and starts over: stops the running fetch and starts a new one.
    void Reconnect();
    // Starts a fetch only while synchronized (loaded and Initialized) and no fetch runs.
    void CheckConnection();

    bool fetchRunning() const;
    bool tickRunning() const;
    float resyncTimeLeft() const { return resyncTimer; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine InitializeCloudTime(int maxRetries);
    engine::Routine Tick();
    void CallTickListeners();
    void StartFetch();
    void AbortRequest();

    engine::RoutineHandle mainRoutine;
    engine::RoutineHandle tickRoutine;
    float resyncTimer = kResyncSeconds;
    std::shared_ptr<engine::HttpRequest> request;
};

}  // namespace Tovarin

template <>
struct engine::EnumNames<Tovarin::CloudTimeManager::State> {
    using State = Tovarin::CloudTimeManager::State;
    static constexpr engine::EnumMember<State> members[] = {
        {State::NotInitialized, "NotInitialized"},
        {State::Initializing, "Initializing"},
        {State::Initialized, "Initialized"},
        {State::FailedToInitialize, "FailedToInitialize"}};
};
