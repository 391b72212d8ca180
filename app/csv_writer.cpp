#include "app/csv_writer.h"

#include "res/string_table.h"

namespace norvane::app {

std::string CsvField(std::string_view cell) {
    const bool formula =
        !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
    const std::string inert = formula ? "'" + std::string(cell) : std::string();
    const std::string_view text = formula ? std::string_view(inert) : cell;
    // Quoted also with spaces at either end ("   -"), which some readers
    // would trim from a bare field.
    const bool edgeSpace = !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                             text.back() == ' ' || text.back() == '\t');
    if (!edgeSpace && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CsvRecord(const RowCells& cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c != 0) {
            line += ',';
        }
        line += CsvField(cells[c]);
    }
    return line + "\r\n";
}

RowCells ColumnTitles() {
    RowCells titles;
    for (const ColumnSpec& spec : kColumns) {
        // Stored by the spec's own column number, so the titles line up with the cells whatever
        // the order of kColumns.
        titles[spec.column] = std::string(res::LoadString(spec.titleId));
    }
    return titles;
}

std::string CellsAsCsv(const std::vector<RowCells>& rows, bool titles) {
    std::string document(kUtf8ByteOrderMark);
    if (titles) {
        document += CsvRecord(ColumnTitles());
    }
    for (const RowCells& row : rows) {
        document += CsvRecord(row);
    }
    return document;
}

}  // namespace norvane::app
