#pragma once

#include <string>
#include <string_view>

namespace norvane::res {

// The numbered texts of the user interface, UTF-8, in the user's language
// once a translator is set. A number without an entry gives the empty text.
std::string_view LoadString(int id);

// Text `formatId` with its "%s" replaced by `argument`.
std::string FormatText(int formatId, std::string_view argument);

// The Japanese texts are the source; a translator maps a source text of a
// context ("StringTable", "Dialog", "DeviceList") to its translation, or
// answers an empty text to keep the source. What it answers must live as
// long as the program. Set once at start-up, before other threads run;
// nullptr goes back to the source texts.
using Translator = std::string_view (*)(std::string_view context, std::string_view source);
void SetTranslator(Translator translator);

// `source` in the user's language.
std::string_view Translate(std::string_view context, std::string_view source);

}  // namespace norvane::res
