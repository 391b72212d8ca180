#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norvane::protocol {

// The bytes of a text field up to its first zero byte, never beyond the field.
std::string_view FieldText(std::span<const uint8_t> field);

// Code page 932 to UTF-8. A broken or truncated double-byte character
// becomes U+FFFD; decoding goes on with the next byte.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to code page 932, for tools that write records; characters without
// a code page 932 form become '?'.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace norvane::protocol
