/*
 * Checks how the environment becomes an ordered list of wanted languages, and how that list and
 * the available translations lead to one choice. LanguagesOf feeds UiLanguages from a map, so the
 * real environment of the test run has no influence.
 */
#include "res/ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace norvane::res {
namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::string> LanguagesOf(const Environment& environment) {
    // A variable missing from the map reads as null and one set to "" as an empty string, so the
    // table can tell the two apart.
    return UiLanguages([&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

TEST(UiLanguageTest, TheEnvironmentChoosesAsGettextReadsIt) {
    // English is the sole translation offered, yet "ja" can win: it is the result when nothing
    // matches, as for de_DE, and also when it stands before "en" in the list, as for
    // LANGUAGE=ja:en.
    const std::vector<std::string> english = {"en"};
    const struct {
        Environment environment;
        std::vector<std::string> languages;
        std::string chosen;
    } cases[] = {
        {{}, {}, "ja"},
        {{{"LANG", "C.UTF-8"}}, {}, "ja"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "en"}}, {}, "ja"},
        {{{"LANG", "C"}, {"LANGUAGE", "en_US:en"}}, {}, "ja"},
        {{{"LANG", "en_US.UTF-8"}}, {"en_US"}, "en"},
        {{{"LANG", "en_GB.UTF-8@euro"}}, {"en_GB"}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP"}, "ja"},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE"}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en"}}, {"en", "ja_JP"}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, {"ja", "en", "en_US"}, "ja"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr::de"}}, {"fr", "de", "en_US"}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP"}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US"}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, {"en_US"}, "en"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> languages = LanguagesOf(c.environment);
        std::string name;
        for (const auto& [key, value] : c.environment) {
            name += key + "=" + value + " ";
        }
        EXPECT_EQ(languages, c.languages) << name;
        EXPECT_EQ(ChooseUiLanguage(languages, english), c.chosen) << name;
    }
}

TEST(UiLanguageTest, ATranslationOfTheTerritoryComesBeforeItsLanguage) {
    // en_GB finds its own translation, en_US drops to "en", and with no translations the result is
    // "ja".
    EXPECT_EQ(ChooseUiLanguage({"en_GB"}, {"en", "en_GB"}), "en_GB");
    EXPECT_EQ(ChooseUiLanguage({"en_US"}, {"en", "en_GB"}), "en");
    EXPECT_EQ(ChooseUiLanguage({"en_US"}, {}), "ja");
}

}  // namespace
}  // namespace norvane::res
