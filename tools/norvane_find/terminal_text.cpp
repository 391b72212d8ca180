#include "tools/norvane_find/terminal_text.h"

#include <array>
#include <cstdio>
#include <utility>

namespace norvane::find {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (overlong forms and
// surrogates are not), or 0.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b = at(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b < 0x80) {
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > s.size() || at(1) < low || at(1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if (at(k) < 0x80 || at(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

char32_t CodePoint(std::string_view s, size_t i, size_t length) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (length == 1) {
        return b;
    }
    char32_t c = b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return c;
}

// Decodes one UTF-8 sequence at s[i]; malformed bytes count as one
// character each.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const size_t length = SequenceLength(s, i);
    const char32_t c = CodePoint(s, i, length == 0 ? 1 : length);
    i += length == 0 ? 1 : length;
    return c;
}

bool IsWide(char32_t c) {
    constexpr std::array<std::pair<char32_t, char32_t>, 10> kWide = {{
        {0x1100, 0x115F},
        {0x2E80, 0x303E},
        {0x3041, 0x33FF},
        {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},
        {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},
        {0xFF00, 0xFF60},
    }};
    for (const auto& [low, high] : kWide) {
        if (c >= low && c <= high) {
            return true;
        }
    }
    return (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

int DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        width += IsWide(NextCodePoint(utf8, i)) ? 2 : 1;
    }
    return width;
}

std::string EscapeControls(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = SequenceLength(utf8, i);
        const char32_t c = length == 0 ? 0 : CodePoint(utf8, i, length);
        char escape[8];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(utf8[i]));
        } else if (c == '\r' || c == '\n' || c == '\t') {
            std::snprintf(escape, sizeof escape, "\\%c", c == '\r' ? 'r' : c == '\n' ? 'n' : 't');
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        } else {
            shown.append(utf8.substr(i, length));
            i += length;
            continue;
        }
        shown += escape;
        i += length == 0 ? 1 : length;
    }
    return shown;
}

}  // namespace norvane::find
