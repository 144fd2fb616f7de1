/*
 * Keeps the game's texts per language, loads them from JSON and looks them up with a fallback.
 * Loading runs from LoadFolder through LoadFile to LoadJson, which checks a file completely before
 * Add stores its texts in tables_ and their origin in sources_. GetText asks Find for the current
 * language, then for the fallback one, and notes each miss in warned_ so it is logged once. The
 * shared instance loads the content folder on first use, and loadedContent_ records that this
 * succeeded. Loading errors are thrown as ContentError by Fail.
 */
#include "engine/localization/localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/core/log.h"

namespace engine {

namespace {

// The function-local static is built on first call, so it is ready even during the start-up of
// other static objects. The reference lets SetContentRoot assign to it.
std::filesystem::path& Root() {
    static std::filesystem::path root = std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
    return root;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// An empty field is left out: "x.json: cannot be read" against "x.json: B: must be an object of
// texts".
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& message) {
    throw ContentError(source + ": " + (field.empty() ? "" : field + ": ") + message);
}

}  // namespace

// Gives the shared instance without loading it, so SetContentRoot can look at loadedContent_
// without first loading from a folder.
Localization& Localization::Storage() {
    static Localization instance;
    return instance;
}

Localization& Localization::Instance() {
    Localization& instance = Storage();
    // A failed load leaves the flag false, so the next call tries again.
    if (!instance.loadedContent_) instance.Reload();
    return instance;
}

// If the reload throws, the new root stays set and the table is left empty.
void Localization::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    // A table not loaded yet loads from the new root on first use.
    if (Storage().loadedContent_) Storage().Reload();
}

std::filesystem::path Localization::ContentRoot() {
    return Root();
}

void Localization::Reload() {
    // LoadJson refuses a key that sources_ already holds, so loading over the old tables would
    // report every text as a duplicate.
    Clear();
    try {
        LoadFolder(ContentRoot() / "localization");
    } catch (...) {
        // Files read before the failing one have already added their texts. Dropping them avoids a
        // half-loaded table.
        Clear();
        throw;
    }
    loadedContent_ = true;
}

void Localization::Clear() {
    tables_.clear();
    sources_.clear();
    // After this, a key that is still missing is warned about again.
    warned_.clear();
    loadedContent_ = false;
}

void Localization::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // With an error code, is_directory returns false instead of throwing, so an unreachable path
    // also ends in a ContentError.
    if (!std::filesystem::is_directory(folder, ec)) Fail(folder.string(), "", "no such folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // The directory iterator has no fixed order. Sorting makes a duplicate key name the same two
    // files on each run: the later one is refused and the earlier one is named as the owner.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) LoadFile(f);
}

void Localization::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The stem is the language of the one-language form, so "en.json" gives "en".
    LoadJson(text.str(), file.string(), file.stem().string());
}

void Localization::LoadJson(std::string_view jsonText, const std::string& source,
                            const std::string& fileLanguage) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        // Fail does not return, so `root` holds a parsed document from here on.
        Fail(source, "", std::string("invalid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(source, "", "the table must be a JSON object");
    // Several languages when any value is an object; then all must be.
    bool nested =
        std::any_of(root.begin(), root.end(), [](const nlohmann::json& v) { return v.is_object(); });
    // Checked whole before anything is added, so a bad file adds nothing.
    std::vector<std::tuple<std::string, std::string, std::string>> entries;
    // The prefix only shapes error names: "en" with key "OK_Button_Name" gives
    // "en.OK_Button_Name", and an empty prefix gives the bare key.
    auto take = [&](const std::string& language, const nlohmann::json& table, const std::string& prefix) {
        if (language.empty()) Fail(source, prefix, "empty language name");
        for (const auto& item : table.items()) {
            std::string field = prefix.empty() ? item.key() : prefix + "." + item.key();
            if (item.key().empty()) Fail(source, field, "empty key");
            if (!item.value().is_string()) Fail(source, field, "must be a text");
            entries.emplace_back(language, item.key(), item.value().get<std::string>());
        }
    };
    if (nested) {
        for (const auto& item : root.items()) {
            // One object value makes the whole file multi-language, so {"en": {"A": "a"}, "B":
            // "b"} fails here at "B".
            if (!item.value().is_object()) Fail(source, item.key(), "must be an object of texts");
            take(item.key(), item.value(), item.key());
        }
    } else {
        take(fileLanguage, root, "");
    }
    // Compares with the files loaded earlier, and finishes before the first Add so that a refused
    // file leaves both maps alone.
    for (const auto& [language, key, text] : entries) {
        auto it = sources_.find(language + '\n' + key);
        if (it != sources_.end())
            Fail(source, nested ? language + "." + key : key,
                 "already defined for " + Quote(language) + " in " + it->second);
    }
    for (auto& [language, key, text] : entries) Add(language, key, std::move(text), source);
    if (!nested) tables_.try_emplace(fileLanguage);  // an empty one-language file still names a language
}

// Overwrites without asking, so the caller checks for duplicates first. Both maps change together
// because sources_ decides what counts as already defined.
void Localization::Add(const std::string& language, const std::string& key, std::string text,
                       const std::string& source) {
    tables_[language][key] = std::move(text);
    sources_[language + '\n' + key] = source;
}

bool Localization::SetLanguage(std::string_view language) {
    if (tables_.find(language) == tables_.end()) {
        Log::Warning("Localization: no texts for language " + Quote(language) + "; keeping " +
                     Quote(language_));
        return false;
    }
    if (language == language_) return true;
    // Set before the event, so a subscriber calling GetText already gets texts in the new
    // language.
    language_ = std::string(language);
    LanguageChanged.Invoke(language_);
    return true;
}

std::vector<std::string> Localization::languages() const {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables_) out.push_back(name);
    return out;
}

// The result points into tables_ and is valid until the tables are cleared or reloaded.
const std::string* Localization::Find(const std::string& language, std::string_view key) const {
    auto t = tables_.find(language);
    if (t == tables_.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() ? nullptr : &it->second;
}

bool Localization::HasKey(std::string_view key) const {
    return Find(language_, key) || Find(fallbackLanguage_, key);
}

std::string Localization::GetText(std::string_view key) const {
    if (const std::string* text = Find(language_, key)) return *text;
    // When both languages are the same, the search above has already failed and is not repeated.
    const std::string* fallback = language_ != fallbackLanguage_ ? Find(fallbackLanguage_, key) : nullptr;
    std::string once = language_ + '\n' + std::string(key);
    // insert reports whether the entry is new, which limits the warning to one per language and
    // key.
    if (warned_.insert(once).second) {
        Log::Warning("Localization: no text for " + Quote(key) + " in " + Quote(language_) +
                     (fallback ? "; using " + Quote(fallbackLanguage_) : std::string("; showing the key")));
    }
    return fallback ? *fallback : std::string(key);
}

std::string Localization::GetText(std::string_view key, const LocalizationParameters& parameters) const {
    // A missing key comes back as its own text, and placeholders in it are filled too.
    return ApplyParameters(GetText(key), parameters);
}

std::string Localization::ApplyParameters(std::string_view text, const LocalizationParameters& parameters) {
    if (parameters.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        // Finds the next brace of either kind. In "Not enough {currencyName}!" open is 11 and
        // close is 24, so the name is the 12 characters between them and the scan goes on at 25.
        size_t close = text.find_first_of("{}", open + 1);
        if (close == std::string_view::npos) break;
        if (text[close] == '{') {  // "{{name}": the first brace is plain text
            out.append(text.substr(i, close - i));
            i = close;
            continue;
        }
        std::string_view name = text.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        // If a name is given twice, the first pair wins.
        for (const auto& [n, v] : parameters)
            if (n == name) {
                value = &v;
                break;
            }
        out.append(text.substr(i, open - i));
        if (value)
            out.append(*value);
        else
            out.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    // The breaks above leave i at the first character not yet copied, so an unclosed
    // "{currencyName" comes out whole. When i equals the size, substr gives an empty text.
    out.append(text.substr(i));
    return out;
}

}  // namespace engine
