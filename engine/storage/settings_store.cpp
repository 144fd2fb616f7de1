/*
 * Keeps settings in a sorted map and, when the store has a path, rewrites the whole JSON file
 * after a change. Setters and deletes that change something go through Changed, which marks the
 * store dirty and calls Save; Save clears the mark only after a successful write, so a failed
 * change stays pending. Load runs inside OpenFile, before the caller gets the store, and fills the
 * map without marking it dirty. Game code reaches its store through Current, which prefers one
 * static pointer and falls back on a store kept by the running Player.
 */
#include "engine/storage/settings_store.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/json/json_record.h"
#include "engine/storage/persistent_files.h"
#include "engine/time/player.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Returns the pointer by reference so that SetCurrent and Scope can assign through it. Null means
// that no store is installed; the store is not owned here.
SettingsStore*& InstalledStore() {
    static SettingsStore* store = nullptr;
    return store;
}

// The running Player's store while the app has installed none.
struct InMemorySettings {
    SettingsStore store;
};

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>();
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(std::string path) {
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<SettingsStore> store(new SettingsStore(std::move(path)));
    store->Load();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInDataFolder() {
    Directory::CreateDirectory(PersistentData::dataPath());
    return OpenFile(PersistentData::dataPath() + "/" + kFileName);
}

void SettingsStore::Load() {
    std::error_code ec;
    // With ec the check does not throw: a failed query gives false and is treated like a missing
    // file.
    if (!std::filesystem::exists(path_, ec)) return;  // first run
    // Any text in here marks the load as failed and is quoted in the log as the cause.
    std::string reason;
    Json document;
    std::optional<std::string> text = File::ReadAllText(path_);
    if (!text) {
        reason = "it cannot be read";
    } else if (!json_detail::Parse(*text, document, &reason)) {
        // reason says where the text breaks
    } else if (!document.is_object()) {
        reason = "it is not a JSON object";
    }
    if (!reason.empty()) {
        // The next change rewrites path_, which would destroy the damaged text if it stayed there.
        // On POSIX the rename replaces an older ".bad" file.
        const std::string aside = path_ + ".bad";
        if (std::rename(path_.c_str(), aside.c_str()) == 0) {
            Log::Error("Settings file '" + path_ + "' is damaged (" + reason +
                       "); starting with empty settings, the damaged file is kept as '" + aside + "'");
        } else {
            Log::Error("Settings file '" + path_ + "' is damaged (" + reason +
                       ") and cannot be moved aside (" +
                       std::error_code(errno, std::generic_category()).message() +
                       "); starting with empty settings");
        }
        return;
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        const Json& entry = it.value();
        bool ok = false;
        // Size 2 together with both names rules out extra members. The contains checks must come
        // first, because indexing a const JSON object with a missing key is not allowed.
        if (entry.is_object() && entry.size() == 2 && entry.contains("t") && entry.contains("v") &&
            entry["t"].is_string()) {
            const std::string& type = entry["t"].get_ref<const std::string&>();
            const Json& v = entry["v"];
            if (type == "int") {
                // Read in 64 bits so that a number outside the int range is rejected instead of
                // wrapped: 2147483648 is one above INT32_MAX and is dropped.
                std::int64_t number = 0;
                if ((ok = json_detail::ReadSigned(v, INT32_MIN, INT32_MAX, number)))
                    values_[it.key()] = int(number);
            } else if (type == "float") {
                double number = 0;
                // A finite number too large for a float, such as 1e300, is refused before the
                // cast. NaN and the infinities skip the size test, since a float can hold them.
                if ((ok = json_detail::ReadFloating(v, number) &&
                          (!std::isfinite(number) || std::fabs(number) <= std::numeric_limits<float>::max())))
                    values_[it.key()] = static_cast<float>(number);
            } else if (type == "string") {
                if ((ok = v.is_string())) values_[it.key()] = v.get<std::string>();
            }
        }
        // An unknown type name also ends here, with ok still false. The entry stays in the file
        // until the next successful write, which leaves it out.
        if (!ok)
            Log::Warning("Settings file '" + path_ + "': entry '" + it.key() +
                         "' is not a stored int, float or text; it is dropped");
    }
}

void SettingsStore::Changed() {
    // Must be set before Save, which returns at once for a clean store. An in-memory store stays
    // dirty until Save is called on it.
    dirty_ = true;
    if (!path_.empty()) Save();
}

template <class T>
void SettingsStore::Set(std::string_view key, T value) {
    // The map's std::less<> allows a search by string_view; a std::string is built only when the
    // key is new.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), Value(std::move(value)));
    } else {
        // An equal value is skipped only while the store is clean; after a failed write, setting
        // the same value again is what retries it. NaN never equals itself, so setting it always
        // counts as a change.
        if (!dirty_ && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value) return;
        it->second = std::move(value);
    }
    Changed();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    // A stored type is never converted: an int 3 read through GetFloat gives the default. The type
    // test also keeps std::get from throwing.
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                          : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                            : defaultValue;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<std::string>(it->second))
        return std::get<std::string>(it->second);
    return std::string(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // A missing key is no change, so this returns without writing, even if an earlier write is
    // still pending.
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void SettingsStore::DeleteAll() {
    // An empty map may still have a failed write behind it, with old entries left in the file; the
    // dirty test lets that case through to be written.
    if (values_.empty() && !dirty_) return;
    values_.clear();
    Changed();
}

bool SettingsStore::Save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!dirty_) return true;
    Json document = Json::object();
    // The map iterates in key order and ordered_json keeps insertion order, so the file is sorted
    // by key whatever the order of the sets.
    for (const auto& [key, value] : values_) {
        Json entry = Json::object();
        if (std::holds_alternative<int>(value)) {
            entry["t"] = "int";
            entry["v"] = std::get<int>(value);
        } else if (std::holds_alternative<float>(value)) {
            entry["t"] = "float";
            // 0.1f ends up as 0.1 in the file, and NaN, which has no JSON number form, as the text
            // "NaN".
            entry["v"] = json_detail::FloatValue(std::get<float>(value));
        } else {
            entry["t"] = "string";
            entry["v"] = std::get<std::string>(value);
        }
        document[key] = std::move(entry);
    }
    if (!File::WriteAllText(path_, ToJsonText(document))) {
        // dirty_ stays true here, which is what makes the next change or Save try again.
        ++failedWrites_;
        return false;
    }
    dirty_ = false;
    return true;
}

SettingsStore& SettingsStore::Current() {
    if (SettingsStore* store = InstalledStore()) return *store;
    Player* player = Player::Current();
    if (!player) throw std::logic_error("no settings store: none is installed and no Player runs");
    return player->Service<InMemorySettings>().store;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
    InstalledStore() = store;
}

// previous_ is taken in the initialiser, before the body replaces the pointer. It may be null.
// Nested scopes must end in reverse order for each to restore the right store.
SettingsStore::Scope::Scope(SettingsStore& store) : previous_(InstalledStore()) {
    InstalledStore() = &store;
}

SettingsStore::Scope::~Scope() {
    InstalledStore() = previous_;
}

}  // namespace engine
