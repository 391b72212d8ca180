#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/device_rows.h"

namespace norvane::app {

// CSV as RFC 4180 writes it: fields joined by commas, a field quoted (its
// quotes doubled) when it holds a comma, a quote, CR or LF or begins or ends
// with a space or tab, every record ended by CRLF. Texts are UTF-8 and pass
// unchanged.
std::string CsvField(std::string_view text);
std::string CsvRecord(const RowCells& cells);

// The sixteen column titles of the list.
RowCells ColumnTitles();

// A CSV document of rows in the order given, the titles first when asked.
std::string CellsAsCsv(const std::vector<RowCells>& rows, bool titles);

}  // namespace norvane::app
