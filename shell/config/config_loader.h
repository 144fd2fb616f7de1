#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/text/composite_format.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "shell/boot/i_loading_lock_host.h"
#include "shell/config/app_config_data.h"
#include "shell/config/base_csv_data.h"
#include "shell/config/config_data.h"
#include "shell/config/config_service_settings.h"
#include "shell/config/rate_us_config_data.h"
#include "shell/config/sheet_fetcher.h"

namespace Tovarin {

using AppConfig = ConfigData<AppConfigData>;
using RateUsConfig = ConfigData<RateUsConfigData>;

// The configuration service: the app table and the rate-us table. It does not go online: when it starts
// it marks the configuration loaded and logs that the offline values are used, so both tables stay empty
// and every reader falls back to its own defaults. The fetch (LoadConfig, LoadOnlineConfigs) is kept for
// the day it is switched on; nothing starts it.
//
// One loader lives across scene loads; a later copy destroys its own object.
class ConfigLoader final : public engine::Behaviour, public virtual LifetimeManagement::ILifetime {
  public:
    static constexpr double kRequestTimeoutSeconds = 3;
    static constexpr const char* kOfflineMessage = "Cant load online configs, use ofline configs";

    AppConfig appConfig;
    RateUsConfig rateUsConfig;
    // How sheets are fetched.
    std::shared_ptr<ISheetFetcher> fetcher = std::make_shared<HttpSheetFetcher>();

    // The loader found by type on first use, kept for the game and across scene loads; null while there
    // is none. Readers must cope with empty `configs`.
    static ConfigLoader* Instance();

    // False when a game starts; set once the configuration counts as loaded, online or not, and kept
    // when the loader goes. Without a game it reads false and cannot be set.
    static bool ConfigLoaded();
    static void SetConfigLoaded(bool loaded);

    bool IsLifetimeInitialized() const override { return ConfigLoaded() && !destroyed_; }

    // Points both tables at the workbook the settings name.
    void Configure(const ConfigServiceSettings& settings);

    // Fetches one table (3 s time-out) unless it is loaded: on success its records replace `configs`;
    // on a failure the error is logged and the offline step runs.
    template <CsvDataRecord T>
    engine::Routine LoadConfig(ConfigData<T>* config);

    // The online start: holds a loading locker, fetches the rate-us and the app table, and once either
    // is loaded marks the configuration loaded and announces the loader. The locker is released when
    // both fetches have ended, whatever their outcome.
    engine::Routine LoadOnlineConfigs();

    // The records of a sheet: line 0 names the columns; a line with a first cell starts a record, a line
    // without one adds its non-empty cells to the current record. A continuation line before the first
    // record and a repeated column name are skipped with a warning.
    static std::vector<CsvRecord> parseConfig(std::string_view text);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void UseOfflineConfigs();
    template <CsvDataRecord T>
    engine::Routine FetchForStart(ConfigData<T>* config);

    bool announced_ = false;
    bool destroyed_ = false;
    int pendingFetches_ = 0;
};

template <CsvDataRecord T>
engine::Routine ConfigLoader::LoadConfig(ConfigData<T>* config) {
    if (config->isLoaded) co_return;
    const std::string url = config->URL();
    if (!config->IsFetchable() || !fetcher) {
        engine::Log::Error(
            engine::Format("error request [{0}, {1}]", url, "no usable service address or workbook id"));
        UseOfflineConfigs();
        co_return;
    }
    std::shared_ptr<ISheetRequest> request = fetcher->Get(url, kRequestTimeoutSeconds);
    // A named awaitable: GCC 12 mishandles a capturing lambda inside a temporary awaited here.
    engine::WaitUntil done{[request] { return request->isDone(); }};
    co_await done;
    if (!request->succeeded()) {
        engine::Log::Error(engine::Format("error request [{0}, {1}]", url, request->error()));
        UseOfflineConfigs();
        co_return;
    }
    std::vector<T> configs;
    for (const CsvRecord& record : parseConfig(request->text())) configs.emplace_back(record);
    config->configs = std::move(configs);
    config->isLoaded = true;
}

template <CsvDataRecord T>
engine::Routine ConfigLoader::FetchForStart(ConfigData<T>* config) {
    ++pendingFetches_;
    co_await LoadConfig(config);
    --pendingFetches_;
}

}  // namespace Tovarin
