#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/device_rows.h"

namespace norvane::app {

// Put first in a CSV file: spreadsheet programs take a file without it for
// the locale's code page (code page 932 in Japanese locales).
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// CSV as RFC 4180 writes it: fields joined by commas, a field quoted (its
// quotes doubled) when it holds a comma, a quote, CR or LF or begins or ends
// with a space or tab, every record ended by CRLF. Texts are UTF-8 and pass
// unchanged, except that a field beginning with =, +, -, @, tab or CR gets a
// leading ' so that a spreadsheet shows it as text instead of running it as
// a formula: appliance texts come from anyone on the LAN.
std::string CsvField(std::string_view text);
std::string CsvRecord(const RowCells& cells);

// The sixteen column titles of the list.
RowCells ColumnTitles();

// A CSV file of rows in the order given: the byte order mark, the titles
// when asked, the records.
std::string CellsAsCsv(const std::vector<RowCells>& rows, bool titles);

}  // namespace norvane::app
