#pragma once

#include <string_view>

namespace norvane::app {

// How a header click sorts a column of the device list: the four address
// columns by the address's value, the free space column by its percentages
// (the first volume's, then the next one's...), every other column by its
// text.
enum class SortKind { Text, Address, FreeSpace };
SortKind SortKindOf(int column);

// Compares two cells of an Address or FreeSpace column by value: less than,
// equal to or greater than 0. A cell without a value ("   -", "nonsupport",
// empty) comes before every value.
int CompareCellValues(SortKind kind, std::string_view a, std::string_view b);

// Compares two cells of `column` as a header click sorts it: Address and
// FreeSpace columns by value, the others by text without regard to the case
// of ASCII letters.
int CompareCells(int column, std::string_view a, std::string_view b);

}  // namespace norvane::app
