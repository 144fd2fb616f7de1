/*
 * Checks loading, lookup, placeholder filling and language changes. Each test but the last builds
 * its own Localization from JSON strings or a temporary folder, so those tests share no tables.
 * The last one works on the shared instance and the content root, and has to put the root back.
 * Where warnings matter, a CapturingLogSink is created before the calls being checked and its
 * texts are compared exactly.
 */
#include "engine/localization/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

using Texts = std::vector<std::string>;

TEST(LocalizationTest, MissingKeyShowsTheKeyAndWarnsOncePerLanguage) {
    Localization loc;
    loc.LoadJson(R"({"Battle_Button_Name": "Battle"})", "en.json", "en");
    loc.LoadJson(R"({"Battle_Button_Name": "Бой"})", "ru.json", "ru");
    CapturingLogSink sink;
    EXPECT_EQ(loc.GetText("Battle_Button_Name"), "Battle");
    EXPECT_EQ(loc.GetText("Shop_Title_GemsList_Name"), "Shop_Title_GemsList_Name");
    // The repeated call must return the same text but add no second warning.
    EXPECT_EQ(loc.GetText("Shop_Title_GemsList_Name"), "Shop_Title_GemsList_Name");
    EXPECT_FALSE(loc.HasKey("Shop_Title_GemsList_Name"));
    // Warnings are remembered per language and key, so the same missing key is reported once more
    // after the switch.
    ASSERT_TRUE(loc.SetLanguage("ru"));
    EXPECT_EQ(loc.GetText("Shop_Title_GemsList_Name"), "Shop_Title_GemsList_Name");
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (Texts{"Localization: no text for \"Shop_Title_GemsList_Name\" in \"en\"; showing the key",
                     "Localization: no text for \"Shop_Title_GemsList_Name\" in \"ru\"; showing the key"}));
}

TEST(LocalizationTest, KeyMissingInTheLanguageFallsBackToEnglishFirst) {
    Localization loc;
    // The values are objects, so the languages come from the outer keys and the last argument,
    // "texts", names no table.
    loc.LoadJson(
        R"({"en": {"OK_Button_Name": "OK", "Back_Button_Name": "Back"}, "ru": {"OK_Button_Name": "Ок"}})",
        "texts.json", "texts");
    loc.SetLanguage("ru");
    CapturingLogSink sink;
    EXPECT_EQ(loc.GetText("OK_Button_Name"), "Ок");
    EXPECT_EQ(loc.GetText("Back_Button_Name"), "Back");
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (Texts{"Localization: no text for \"Back_Button_Name\" in \"ru\"; using \"en\""}));
}

TEST(LocalizationTest, NamedParametersFillTheirPlaceholdersOnly) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value "{0} {1}" contains braces itself, which shows that inserted text is not scanned.
    // The empty value must replace its placeholder, unlike a name that is not given.
    LocalizationParameters p{{"currencyName", "Coins"}, {"unitCount", "{0} {1}"}, {"empty", ""}};
    for (const Case& c : {
             Case{"Not enough {currencyName}!", "Not enough Coins!"},
             Case{"{currencyName} and {currencyName}", "Coins and Coins"},
             Case{"Kill {unitCount}", "Kill {0} {1}"},  // a value is not scanned again
             Case{"{missing} stays, {0:00} too", "{missing} stays, {0:00} too"},
             Case{"{CurrencyName}", "{CurrencyName}"},  // names are case-sensitive
             Case{"{{currencyName}", "{Coins"},
             Case{"open {currencyName", "open {currencyName"},
             Case{"[{empty}]", "[]"},
         }) {
        EXPECT_EQ(Localization::ApplyParameters(c.text, p), c.expected) << c.text;
    }
    Localization loc;
    loc.LoadJson(R"({"Title": "Buy {currencyName}"})", "en.json", "en");
    EXPECT_EQ(loc.GetText("Title", {{"currencyName", "Gems"}}), "Buy Gems");
}

TEST(LocalizationTest, LanguageChangeRaisesTheEventOnRealChangesOnly) {
    Localization loc;
    loc.LoadJson(R"({"en": {"A": "a"}, "ru": {"A": "а"}})", "t.json", "t");
    Texts seen;
    // The listener looks up a text while the event is raised, so "ru:а" proves that the language
    // was switched before the call.
    loc.LanguageChanged.Add(
        [&](const std::string& language) { seen.push_back(language + ":" + loc.GetText("A")); });
    EXPECT_TRUE(loc.SetLanguage("ru"));
    // Choosing the current language again succeeds without raising the event, so `seen` keeps a
    // single entry.
    EXPECT_TRUE(loc.SetLanguage("ru"));
    CapturingLogSink sink;
    EXPECT_FALSE(loc.SetLanguage("xx"));
    EXPECT_EQ(loc.language(), "ru");
    EXPECT_EQ(seen, (Texts{"ru:а"}));
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (Texts{"Localization: no texts for language \"xx\"; keeping \"ru\""}));
}

TEST(LocalizationTest, FolderMergesBothFileFormsInNameOrder) {
    TempFolder dir("tovarin-localization");
    dir.Write("en.json", R"({"Battle_Button_Name": "Battle"})");
    // "en" appears in both files with different keys, which merges into one table. The same key in
    // both would be an error.
    dir.Write("more.json", R"({"de": {"Battle_Button_Name": "Kampf"}, "en": {"OK_Button_Name": "OK"}})");
    // Reading this file would throw, since its content is not JSON, so the load succeeds only if
    // the extension filter skips it.
    dir.Write("notes.txt", "ignored");
    Localization loc;
    loc.LoadFolder(dir.path());
    // Languages come out sorted by name, not in the order they were loaded.
    EXPECT_EQ(loc.languages(), (Texts{"de", "en"}));
    EXPECT_EQ(loc.GetText("OK_Button_Name"), "OK");
    loc.SetLanguage("de");
    EXPECT_EQ(loc.GetText("Battle_Button_Name"), "Kampf");
}

TEST(LocalizationTest, BadTablesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"OK_Button_Name": 3})", "x.json: OK_Button_Name: must be a text"},
             Case{R"({"en": {"OK_Button_Name": ["OK"]}})", "x.json: en.OK_Button_Name: must be a text"},
             Case{R"({"en": {"A": "a"}, "B": "b"})", "x.json: B: must be an object of texts"},
             Case{R"({"Back_Button_Name": "Again"})",
                  "x.json: Back_Button_Name: already defined for \"en\" in a.json"},
             Case{R"(["OK"])", "x.json: the table must be a JSON object"},
         }) {
        Localization loc;
        // This earlier table is what the fourth case collides with, and the text that must survive
        // each failed load.
        loc.LoadJson(R"({"Back_Button_Name": "Back"})", "a.json", "en");
        try {
            loc.LoadJson(c.json, "x.json", "en");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "expected an error for " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // In the third case "en" holds a valid text and "B" does not, so storing entries while
        // checking would already have changed the table.
        EXPECT_EQ(loc.GetText("Back_Button_Name"), "Back") << "a bad file adds nothing";
    }
    Localization loc;
    // The message includes the parser's own wording, so only the exception type is checked.
    EXPECT_THROW(loc.LoadJson("{\"A\": ", "torn.json", "en"), ContentError);
    EXPECT_THROW(loc.LoadFolder("/nonexistent/localization"), ContentError);
}

TEST(LocalizationTest, TheGameTableComesFromTheContentFolder) {
    // ContentRoot returns a copy, so this keeps the old path after the root changes.
    const auto original = Localization::ContentRoot();
    EXPECT_TRUE(std::filesystem::exists(original / "localization" / "en.json"));
    Localization& loc = Localization::Instance();
    EXPECT_EQ(loc.GetText("Battle_Button_Name"), "Battle");
    EXPECT_EQ(loc.GetText("ResultWindow_Title_Victory_Name"), "Victory");
    EXPECT_EQ(loc.GetText("Shop_Title_CoinsList_Name"), "Coins");

    TempFolder dir("tovarin-localization");
    // The file goes into a "localization" subfolder because Reload adds that name to the root.
    dir.Write("localization/en.json", R"({"Battle_Button_Name": "Fight"})");
    // The instance has been used above and is loaded, so changing the root reloads it at once.
    Localization::SetContentRoot(dir.path());
    EXPECT_EQ(Localization::Instance().GetText("Battle_Button_Name"), "Fight") << "a new root reloads";
    // The root and the table live as long as the process, so without this, later users of the
    // shared instance would read "Fight".
    Localization::SetContentRoot(original);
    EXPECT_EQ(Localization::Instance().GetText("Battle_Button_Name"), "Battle");
}

}  // namespace
}  // namespace engine
