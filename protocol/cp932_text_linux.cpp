#include "protocol/cp932_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace norvane::protocol {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One conversion descriptor per thread: iconv_t is not safe to share.
class Converter {
public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in, replacing each character that does not convert by `bad`.
    std::string Convert(std::string_view in, std::string_view bad, bool utf8Input) {
        std::string out;
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            return out;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char chunk[256];
        while (srcLeft > 0) {
            char* dst = chunk;
            size_t dstLeft = sizeof chunk;
            const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(chunk, static_cast<size_t>(dst - chunk));
            if (rc != static_cast<size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: skip one byte, so that a broken lead byte
            // never swallows the character after it.
            out.append(bad);
            ++src;
            --srcLeft;
            while (utf8Input && srcLeft > 0 && (static_cast<uint8_t>(*src) & 0xC0) == 0x80) {
                ++src;
                --srcLeft;
            }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    // Plain ASCII is the same in both; most names and groups are.
    if (std::ranges::all_of(cp932, [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
        return std::string(cp932);
    }
    thread_local Converter decoder("UTF-8", "CP932");
    return decoder.Convert(cp932, kReplacement, false);
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter encoder("CP932", "UTF-8");
    return encoder.Convert(utf8, "?", true);
}

}  // namespace norvane::protocol
