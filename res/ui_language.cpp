/*
 * Turns the locale variables into a list of preferred languages and picks from such a list the one
 * the interface will use. UiLanguages takes its environment reader as a parameter, so it can run
 * on made-up values.
 */
#include "res/ui_language.h"

#include <algorithm>

namespace norvane::res {

namespace {

// "en_GB.UTF-8@euro" -> "en_GB".
std::string WithoutCodeset(const std::string& name) {
    return name.substr(0, name.find_first_of(".@"));
}

std::string LanguageOf(const std::string& name) {
    return name.substr(0, name.find('_'));
}

}  // namespace

std::vector<std::string> UiLanguages(const std::function<const char*(const char*)>& getenv) {
    std::string messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') {
            messages = value;
            break;
        }
    }
    const std::string base = WithoutCodeset(messages);
    // The codeset is already gone, so C.UTF-8 ends here as well, without LANGUAGE being read.
    if (base.empty() || base == "C" || base == "POSIX") {
        return {};
    }
    std::vector<std::string> languages;
    const char* list = getenv("LANGUAGE");
    std::string rest = list != nullptr ? list : "";
    // With LANG en_GB.UTF-8, a LANGUAGE of "de_AT.UTF-8::fr" gives de_AT, fr, en_GB; the empty
    // entry is dropped.
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string entry = WithoutCodeset(rest.substr(0, colon));
        if (!entry.empty()) {
            languages.push_back(entry);
        }
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    languages.push_back(base);
    return languages;
}

std::string ChooseUiLanguage(const std::vector<std::string>& languages,
                             const std::vector<std::string>& translations) {
    const auto has = [&](const std::string& name) {
        return std::ranges::find(translations, name) != translations.end();
    };
    for (const std::string& language : languages) {
        // Tested before the translations, which need not list ja.
        if (LanguageOf(language) == "ja") {
            return "ja";
        }
        if (has(language)) {
            return language;
        }
        // pt_BR falls back to pt before the next language is tried.
        if (has(LanguageOf(language))) {
            return LanguageOf(language);
        }
    }
    return "ja";
}

}  // namespace norvane::res
