/*
 * Fills arguments into numbered texts and strips access-key marks from captions, by plain scanning
 * without printf.
 */
#include "res/text_format.h"

#include "res/string_table.h"

namespace norvane::res {

std::string FormatString(int formatId, std::initializer_list<std::string_view> arguments) {
    const std::string_view format = LoadString(formatId);
    std::string text;
    const auto* next = arguments.begin();
    size_t from = 0;
    for (size_t at = format.find("%s"); at != std::string_view::npos && next != arguments.end();
         at = format.find("%s", from)) {
        text.append(format.substr(from, at - from)).append(*next++);
        // Continues in the format, not in the output, so a "%s" within an argument is not
        // replaced.
        from = at + 2;
    }
    return text.append(format.substr(from));
}

std::string WithoutMnemonic(std::string_view text) {
    std::string caption(text);
    // Matches only a four-byte mark at the very end, such as "(&S)".
    if (const size_t open = caption.rfind("(&");
        open != std::string::npos && caption.size() == open + 4 && caption.back() == ')') {
        caption.erase(open);
    }
    std::string name;
    for (size_t i = 0; i < caption.size(); ++i) {
        // "&&" becomes "&"; a lone "&" at the end stays.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        name += caption[i];
    }
    return name;
}

}  // namespace norvane::res
