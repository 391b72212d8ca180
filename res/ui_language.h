#pragma once

#include <functional>
#include <string>
#include <vector>

namespace norvane::res {

// The user's languages in order of preference, read as gettext reads them:
// LANGUAGE (a colon list) before the locale of messages (the first set of
// LC_ALL, LC_MESSAGES, LANG). The C and POSIX locales, or no locale at all,
// give none, LANGUAGE included. Each as language and territory, without
// codeset or modifier ("en_GB", "ja").
std::vector<std::string> UiLanguages(const std::function<const char*(const char*)>& getenv);

// The language the user interface speaks: the first of `languages` that is
// Japanese, the source ("ja"), or has one of the `translations` (by its full
// name or by its language alone); "ja" when none does.
std::string ChooseUiLanguage(const std::vector<std::string>& languages,
                             const std::vector<std::string>& translations);

// Chooses from the environment among the translations built in and installs
// the chosen one as the string table's translator. Returns its language,
// "ja" when the source texts stay. Safe to call more than once: the first
// choice holds.
std::string InstallUiTranslation();

// The texts of `language` from now on ("ja": the source texts); false, with
// nothing changed, when no translation of it is built in. For tests and
// screenshots.
bool UseUiLanguage(const std::string& language);

}  // namespace norvane::res
