/*
 * Turns the built-in Qt translation files into a translator the string table can call through a
 * plain function pointer. UseUiLanguage loads a file and puts it into `current` under the mutex,
 * then sets TranslateWithQt, which answers lookups from the cache and asks Qt only for a key it
 * has not met. InstallUiTranslation makes the choice from the environment once and remembers it.
 */
#include <QDir>
#include <QString>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "res/string_table.h"
#include "res/ui_language.h"

namespace norvane::res {

namespace {

// Built in as resources by res/CMakeLists.txt, one file per language.
const QString kFolder = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("norvane_");
const QString kSuffix = QStringLiteral(".qm");

std::mutex mutex;
std::unique_ptr<QTranslator> current;
std::string currentLanguage;
// Each translation as UTF-8, kept for the program's life (texts handed out
// stay valid when the language changes); the key is language, context and
// source joined by unit separators. Node-based, so views stay valid.
std::unordered_map<std::string, std::string> cache;

std::string_view TranslateWithQt(std::string_view context, std::string_view source) {
    const std::lock_guard lock(mutex);
    std::string key = currentLanguage;
    key.append(1, '\x1f').append(context).append(1, '\x1f').append(source);
    // Qt's empty answer for a missing text is cached too, so each key reaches Qt at most once.
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    // Qt wants null-terminated strings, which a string_view does not promise.
    const std::string contextText(context);
    const std::string sourceText(source);
    const QString translated = current != nullptr
                                   ? current->translate(contextText.c_str(), sourceText.c_str())
                                   : QString();
    return cache.emplace(std::move(key), translated.toStdString()).first->second;
}

std::vector<std::string> BuiltInTranslations() {
    std::vector<std::string> names;
    // Cuts prefix and suffix off the file name: "norvane_en.qm" has 13 characters, and 13 - 8 - 3
    // leaves the two of "en".
    for (const QString& file : QDir(kFolder).entryList({kPrefix + u'*' + kSuffix}, QDir::Files)) {
        names.push_back(
            file.mid(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size()).toStdString());
    }
    return names;
}

}  // namespace

bool UseUiLanguage(const std::string& language) {
    if (language == "ja") {
        SetTranslator(nullptr);
        return true;
    }
    // Loaded into a translator of its own, so a failed load leaves the language in use untouched.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(kFolder + u'/' + kPrefix + QString::fromStdString(language) + kSuffix)) {
        return false;
    }
    SetTranslator(nullptr);
    {
        const std::lock_guard lock(mutex);
        // Destroys the previous translator; the lock keeps a lookup in TranslateWithQt from still
        // using it.
        current = std::move(translator);
        currentLanguage = language;
    }
    SetTranslator(&TranslateWithQt);
    return true;
}

std::string InstallUiTranslation() {
    static const std::string chosen = [] {
        const std::string language = ChooseUiLanguage(
            UiLanguages([](const char* name) { return std::getenv(name); }), BuiltInTranslations());
        return UseUiLanguage(language) ? language : std::string("ja");
    }();
    return chosen;
}

}  // namespace norvane::res
