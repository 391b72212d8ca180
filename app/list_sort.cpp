#include "app/list_sort.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <optional>
#include <vector>

namespace norvane::app {

namespace {

// These must match the Column enum in device_rows.h, where the addresses are 1 to 4 and free space
// is 6.
constexpr int kFirstAddressColumn = 1;
constexpr int kLastAddressColumn = 4;
constexpr int kFreeSpaceColumn = 6;

// A decimal number at the front of `text`, which it then leaves behind.
std::optional<unsigned> TakeNumber(std::string_view& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leading blanks, a missing digit and a number too large for unsigned all fail, and leave the
    // text as it was.
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

// The address at the front of "10.1.0.11 (DHCP)"; nothing for "   -".
std::optional<uint32_t> AddressValue(std::string_view text) {
    uint32_t value = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const std::optional<unsigned> number = TakeNumber(text);
        if (!number || *number > 255) {
            return std::nullopt;
        }
        value = value << 8 | *number;
    }
    return value;
}

// The percentages of "C:72% D:35% ", in order; empty for "nonsupport".
std::vector<unsigned> FreePercents(std::string_view text) {
    std::vector<unsigned> percents;
    while (text.size() >= 2 && text[1] == ':') {
        text.remove_prefix(2);
        const std::optional<unsigned> number = TakeNumber(text);
        if (!number) {
            break;
        }
        percents.push_back(*number);
        // Skips the percent sign and the blank to reach the next volume.
        const size_t next = text.find(' ');
        text.remove_prefix(next == std::string_view::npos ? text.size() : next + 1);
    }
    return percents;
}

template <typename T>
int Sign(const T& a, const T& b) {
    const auto order = a <=> b;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

SortKind SortKindOf(int column) {
    if (column >= kFirstAddressColumn && column <= kLastAddressColumn) {
        return SortKind::Address;
    }
    return column == kFreeSpaceColumn ? SortKind::FreeSpace : SortKind::Text;
}

int CompareCellValues(SortKind kind, std::string_view a, std::string_view b) {
    if (kind == SortKind::Address) {
        // An empty optional orders before any value.
        return Sign(AddressValue(a), AddressValue(b));
    }
    // Vectors compare element by element: {72, 35} comes before {72, 40}, and {72} before both.
    return Sign(FreePercents(a), FreePercents(b));
}

int CompareCells(int column, std::string_view a, std::string_view b) {
    const SortKind kind = SortKindOf(column);
    if (kind != SortKind::Text) {
        return CompareCellValues(kind, a, b);
    }
    const auto folded = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a')
                                    : static_cast<unsigned char>(c);
    };
    const auto [x, y] =
        std::ranges::mismatch(a, b, [&](char l, char r) { return folded(l) == folded(r); });
    if (x == a.end()) {
        return y == b.end() ? 0 : -1;
    }
    if (y == b.end()) {
        return 1;
    }
    return folded(*x) < folded(*y) ? -1 : 1;
}

}  // namespace norvane::app
