#pragma once

#include <QString>
#include <string_view>

namespace norvane::platform {

// The system's texts are UTF-8 everywhere outside the window.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace norvane::platform
