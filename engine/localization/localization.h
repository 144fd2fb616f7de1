#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/content_reader.h"

namespace engine {

// Values for named placeholders: {{"currencyName", "Coins"}} fills "{currencyName}".
using LocalizationParameters = std::vector<std::pair<std::string, std::string>>;

// The game's texts by key, per language.
//
// Tables are JSON files in <content root>/localization/ (content/localization/ of the source tree unless
// SetContentRoot says otherwise), read in file-name order. A file is either one language, named by the
// file ("en.json": {"Battle_Button_Name": "Battle", ...}), or several ({"en": {...}, "ru": {...}}); all
// its values must be texts in the first form and objects of texts in the second. A key defined twice for
// one language is an error naming both files.
//
// Lookup: the current language, then the fallback language ("en"), then the key itself; each miss is
// logged once per language and key as a warning.
//
// Placeholders: "{name}" is replaced by the parameter of that name (exact, case-sensitive), in one pass,
// so values are never scanned again. Braces naming no given parameter stay as they are, which leaves
// composite-format items like "{0}" or "{1:00}" for the formatter. There is no escape syntax.
class Localization {
  public:
    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The game's table, loaded from the content folder on first use (throws ContentError).
    static Localization& Instance();
    // Where content lives; changing it reloads an instance that has already loaded.
    static void SetContentRoot(std::filesystem::path root);
    static std::filesystem::path ContentRoot();

    // Every *.json in the folder, in name order. A missing folder is an error.
    void LoadFolder(const std::filesystem::path& folder);
    void LoadFile(const std::filesystem::path& file);
    // `source` names the text in errors; `fileLanguage` is the language of the one-language form.
    void LoadJson(std::string_view jsonText, const std::string& source, const std::string& fileLanguage);
    // Drops the tables and loads the content folder again; keeps the language and the subscribers.
    void Reload();
    void Clear();

    const std::string& language() const { return language_; }
    // Unknown language: a warning, false, nothing changes. LanguageChanged is raised on a real change.
    bool SetLanguage(std::string_view language);
    std::vector<std::string> languages() const;
    const std::string& fallbackLanguage() const { return fallbackLanguage_; }
    void SetFallbackLanguage(std::string language) { fallbackLanguage_ = std::move(language); }

    // In the current or the fallback language.
    bool HasKey(std::string_view key) const;
    std::string GetText(std::string_view key) const;
    std::string GetText(std::string_view key, const LocalizationParameters& parameters) const;

    static std::string ApplyParameters(std::string_view text, const LocalizationParameters& parameters);

    // Raised with the new language.
    Event<const std::string&> LanguageChanged;

  private:
    static Localization& Storage();
    using Table = std::map<std::string, std::string, std::less<>>;
    void Add(const std::string& language, const std::string& key, std::string text,
             const std::string& source);
    const std::string* Find(const std::string& language, std::string_view key) const;

    std::map<std::string, Table, std::less<>> tables_;
    std::map<std::string, std::string> sources_;  // language + '\n' + key -> file that defined it
    std::string language_ = "en";
    std::string fallbackLanguage_ = "en";
    mutable std::set<std::string, std::less<>> warned_;
    bool loadedContent_ = false;
};

}  // namespace engine
