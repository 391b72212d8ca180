#pragma once

#include <span>
#include <string_view>

namespace norvane::res::win32 {

// One translated text of the built-in translations; made from the
// translation files at build time.
struct TranslationEntry {
    std::string_view language;  // as the file names it: "en"
    std::string_view context;   // "StringTable", "Dialog", ...
    std::string_view source;    // the Japanese text
    std::string_view translation;
};

std::span<const TranslationEntry> Translations();

}  // namespace norvane::res::win32
