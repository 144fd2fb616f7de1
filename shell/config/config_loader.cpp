/*
 * Keeps one configuration loader registered, records whether the configuration counts as loaded,
 * and turns sheet text into records. Awake claims the registry and Start takes the offline step.
 * LoadOnlineConfigs instead starts two fetches side by side and watches the tables' isLoaded flags
 * and pendingFetches_, which the fetches change.
 */
#include "shell/config/config_loader.h"

#include <set>

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime.h"
#include "shell/config/csv_reader.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;

namespace {

using Registry = engine::PlayerRegistry<ConfigLoader>;

// Outlives the loader: a reader after the loader is gone still sees the configuration as loaded.
struct ConfigState {
    bool configLoaded = false;
};

}  // namespace

ConfigLoader* ConfigLoader::Instance() {
    if (ConfigLoader* live = Registry::Get()) return live;
    ConfigLoader* found = engine::FindObjectOfType<ConfigLoader>();
    if (found) {
        // Registering the find spares later calls the search. Should its Awake run afterwards, it
        // meets itself in the registry and carries on.
        Registry::Set(found);
        engine::DontDestroyOnLoad(&found->gameObject());
    }
    return found;
}

bool ConfigLoader::ConfigLoaded() {
    engine::Player* player = engine::Player::Current();
    // No player and no stored state both read as not loaded.
    const ConfigState* state = player ? player->FindService<ConfigState>() : nullptr;
    return state && state->configLoaded;
}

void ConfigLoader::SetConfigLoaded(bool loaded) {
    if (ConfigState* state = engine::PerPlayer<ConfigState>()) state->configLoaded = loaded;
}

void ConfigLoader::Configure(const ConfigServiceSettings& settings) {
    // Only the address and id change: a table already read keeps isLoaded and its records, so
    // LoadConfig will not fetch it again.
    appConfig.serviceAddress = settings.serviceAddress;
    rateUsConfig.serviceAddress = settings.serviceAddress;
    appConfig.sheetID = settings.sheetID;
    rateUsConfig.sheetID = settings.sheetID;
}

void ConfigLoader::Awake() {
    // An empty registry and one that already holds this loader both pass; a copy returns before it
    // can be kept across scenes.
    ConfigLoader* current = Registry::Get();
    if (current && current != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Registry::Set(this);
    engine::DontDestroyOnLoad(&gameObject());
}

void ConfigLoader::Start() {
    if (Registry::Get() != this) return;  // a copy on its way out
    SetConfigLoaded(true);
    engine::Log::Error(kOfflineMessage);
}

void ConfigLoader::OnDestroy() {
    const bool wasAnnounced = announced_;
    // Set before the announcements, so a listener that asks IsLifetimeInitialized during them
    // hears false.
    destroyed_ = true;
    announced_ = false;
    // Only a loader that was announced is announced gone: listeners hear one disposal per initialization.
    if (wasAnnounced) Lifetime::OnDisposed(this);
    Lifetime::OnDestroyed(this);
}

// Leaves the tables and their isLoaded flags alone, so a failed table can be fetched again later.
void ConfigLoader::UseOfflineConfigs() {
    SetConfigLoaded(true);
    engine::Log::Error(kOfflineMessage);
}

engine::Routine ConfigLoader::LoadOnlineConfigs() {
    if (ILoadingLockHost* host = engine::FindObjectOfType<ILoadingLockHost>()) host->AddLocker(this);
    // FetchForStart raises pendingFetches_ before its first wait; the loop below relies on that,
    // as a count of zero ends it at once.
    StartRoutine(FetchForStart(&rateUsConfig));
    StartRoutine(FetchForStart(&appConfig));
    while (!appConfig.isLoaded && !rateUsConfig.isLoaded && pendingFetches_ > 0) co_await engine::NextFrame{};
    // One table is enough. The other fetch runs on by itself and can still fill its table
    // afterwards.
    if (appConfig.isLoaded || rateUsConfig.isLoaded) {
        SetConfigLoaded(true);
        if (!announced_) {
            announced_ = true;
            Lifetime::OnInitialized(this);
        }
    }
    // The loading scene may be gone by now.
    if (ILoadingLockHost* host = engine::FindObjectOfType<ILoadingLockHost>()) host->RemoveLocker(this);
}

// Each column of a record holds a list of values. "a,b", "1,2", ",3" on three lines give one
// record with a = [1] and b = [2, 3].
std::vector<CsvRecord> ConfigLoader::parseConfig(std::string_view text) {
    const CsvGrid grid = CSVReader::SplitCsvGrid(text);
    std::vector<std::string> columns(static_cast<size_t>(grid.width()));
    std::vector<bool> used(columns.size(), false);
    std::set<std::string, std::less<>> seen;
    for (int x = 0; x < grid.width(); ++x) {
        std::string name(grid.Text(x, 0));
        if (!seen.insert(name).second) {
            engine::Log::Warning("Configuration table: column '" + name +
                                 "' occurs twice; the second is skipped");
            continue;
        }
        columns[static_cast<size_t>(x)] = std::move(name);
        used[static_cast<size_t>(x)] = true;
    }

    std::vector<CsvRecord> records;
    for (int y = 1; y < grid.height(); ++y) {
        if (!grid.Text(0, y).empty()) {
            CsvRecord& record = records.emplace_back();
            // Empty cells are stored as well, so a record has at least one value for every column
            // in use.
            for (size_t x = 0; x < columns.size(); ++x)
                if (used[x]) record[columns[x]].emplace_back(grid.Text(static_cast<int>(x), y));
            continue;
        }
        bool hasValues = false;
        // Drops blank lines, such as the one that a final line feed leaves at the end of the grid.
        for (int x = 0; x < grid.width() && !hasValues; ++x) hasValues = !grid.Text(x, y).empty();
        if (!hasValues) continue;
        if (records.empty()) {
            engine::Log::Warning("Configuration table: line " + std::to_string(y + 1) +
                                 " continues a record before the first one; skipped");
            continue;
        }
        for (size_t x = 0; x < columns.size(); ++x) {
            std::string_view cell = grid.Text(static_cast<int>(x), y);
            if (used[x] && !cell.empty()) records.back()[columns[x]].emplace_back(cell);
        }
    }
    return records;
}

}  // namespace Tovarin
