#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored settings: a key-value store of ints, floats and texts. Reading a key that holds another type
// gives the default. A file-backed store keeps one JSON document,
// {"key":{"t":"int","v":3},"volume":{"t":"float","v":0.5},"name":{"t":"string","v":"Bo"}}, and rewrites it
// atomically on every change; a change whose write failed is written again by the next change or Save.
// A damaged file is logged, moved aside as "<file>.bad", and the store starts empty.
// Main thread only.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "prefs.json";

    SettingsStore();  // in memory only
    static std::unique_ptr<SettingsStore> InMemory();
    static std::unique_ptr<SettingsStore> OpenFile(std::string path);
    // PersistentData::dataPath() + "/prefs.json"; creates the data folder when it is missing.
    static std::unique_ptr<SettingsStore> OpenInDataFolder();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes pending changes (a file store is normally up to date already). False when the write failed.
    bool Save();

    const std::string& path() const { return path_; }  // empty for an in-memory store
    bool dirty() const { return dirty_; }
    // Writes of the file that failed since the store was opened (each is tried again by the next change).
    int failedWrites() const { return failedWrites_; }

    // The store that game code uses: the one the app installed (its file store; the caller keeps
    // ownership), else an in-memory one of the running Player, which a new Player starts empty. Throws
    // std::logic_error when neither is there. SetCurrent(nullptr) goes back to the in-memory one.
    static SettingsStore& Current();
    static void SetCurrent(SettingsStore* store);

    // Installs a store as current for a scope (tests), then restores the previous one.
    class Scope {
      public:
        explicit Scope(SettingsStore& store);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        SettingsStore* previous_;
    };

  private:
    using Value = std::variant<int, float, std::string>;

    explicit SettingsStore(std::string path);
    void Load();
    void Changed();
    template <class T>
    void Set(std::string_view key, T value);

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool dirty_ = false;
    int failedWrites_ = 0;
};

}  // namespace engine
