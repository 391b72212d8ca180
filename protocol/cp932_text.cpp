/*
 * Cuts a fixed-size text field at its first zero byte, returning a view into the caller's bytes,
 * not a copy.
 */
#include "protocol/cp932_text.h"

#include <algorithm>

namespace norvane::protocol {

std::string_view FieldText(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<size_t>(end - field.begin())};
}

}  // namespace norvane::protocol
