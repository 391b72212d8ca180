#include "protocol/cp932_text.h"

#include <windows.h>

#include <algorithm>

namespace norvane::protocol {
namespace {

constexpr UINT kCp932 = 932;
constexpr wchar_t kReplacement = 0xFFFD;

std::string WideToUtf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// One character of `bytes` (one or two bytes) to UTF-16; false when the code
// page has no such character.
bool DecodeOne(const char* bytes, int count, std::wstring* out) {
    wchar_t wide[2];
    const int n = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes, count, wide, 2);
    if (n <= 0) {
        return false;
    }
    out->append(wide, static_cast<size_t>(n));
    return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    // Plain ASCII is the same in both; most names and groups are.
    if (std::ranges::all_of(cp932, [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
        return std::string(cp932);
    }
    std::wstring wide;
    for (size_t i = 0; i < cp932.size();) {
        const bool lead = IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(cp932[i])) != 0;
        if (lead && i + 1 < cp932.size() && DecodeOne(cp932.data() + i, 2, &wide)) {
            i += 2;
            continue;
        }
        // A broken lead byte never swallows the character after it.
        if (lead || !DecodeOne(cp932.data() + i, 1, &wide)) {
            wide.push_back(kReplacement);
        }
        ++i;
    }
    return WideToUtf8(wide);
}

std::string Utf8ToCp932(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    int wideSize =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        wideSize);
    // Undecodable input became U+FFFD, which the code page lacks: '?' too.
    // The code page has nothing beyond the first plane: one '?' for a pair.
    std::erase_if(wide, [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; });
    wideSize = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize,
                                         nullptr, 0, "?", nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, out.data(), size, "?",
                        nullptr);
    return out;
}

}  // namespace norvane::protocol
