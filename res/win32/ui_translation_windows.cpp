/*
 * Answers the string table's lookups by searching the built-in table row by row. `current` points
 * to one row of the chosen language and serves only to name that language, so UseUiLanguage must
 * store it before setting the translator that reads it. InstallUiTranslation picks the language
 * from the system's list once and keeps that answer.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "res/string_table.h"
#include "res/ui_language.h"
#include "res/win32/ui_translation_table.h"

// The Windows build has no Qt: its translations are a table made from the
// translation files, and the user's languages are the system's list of
// user interface languages.
namespace norvane::res {

namespace {

// An entry of the installed translator's language.
std::atomic<const win32::TranslationEntry*> current = nullptr;

std::string_view TranslateWithTable(std::string_view context, std::string_view source) {
    // Read without a null test: this function becomes the translator only after `current` is set.
    const std::string_view language = current.load()->language;
    for (const win32::TranslationEntry& entry : win32::Translations()) {
        if (entry.language == language && entry.context == context && entry.source == source) {
            return entry.translation;
        }
    }
    return {};
}

std::vector<std::string> BuiltInTranslations() {
    std::vector<std::string> names;
    for (const win32::TranslationEntry& entry : win32::Translations()) {
        // The language is repeated in each row, so it is listed only when new.
        if (std::ranges::find(names, entry.language) == names.end()) {
            names.emplace_back(entry.language);
        }
    }
    return names;
}

// "en-US" -> "en_US", in the user's order of preference.
std::vector<std::string> WindowsUiLanguages() {
    ULONG count = 0;
    ULONG length = 0;
    // Called without a buffer first to learn the length, then again to fill it. If either call
    // fails the list is empty, and ChooseUiLanguage answers "ja".
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
        return {};
    }
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
        return {};
    }
    std::vector<std::string> languages;
    // The names stand end to end, each closed by a null, and an empty name ends the list.
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += wcslen(name) + 1) {
        std::string language;
        for (const wchar_t* c = name; *c != L'\0'; ++c) {
            language += *c == L'-' ? '_' : static_cast<char>(*c);
        }
        languages.push_back(language);
    }
    return languages;
}

}  // namespace

bool UseUiLanguage(const std::string& language) {
    if (language == "ja") {
        SetTranslator(nullptr);
        return true;
    }
    for (const win32::TranslationEntry& entry : win32::Translations()) {
        if (entry.language == language) {
            // Lookups get the source texts while `current` changes. The first row of the language
            // is enough, as only its language field is read.
            SetTranslator(nullptr);
            current = &entry;
            SetTranslator(&TranslateWithTable);
            return true;
        }
    }
    return false;
}

std::string InstallUiTranslation() {
    static const std::string chosen = [] {
        const std::string language = ChooseUiLanguage(WindowsUiLanguages(), BuiltInTranslations());
        return UseUiLanguage(language) ? language : std::string("ja");
    }();
    return chosen;
}

}  // namespace norvane::res
