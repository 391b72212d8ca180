/*
 * Turns the listed rows into one text, as a table, JSON or CSV, and leaves the printing to the
 * caller. FormatRows picks the form, and all three take their cells through CellsOfRow, so they
 * work from the same texts. The table measures cells in terminal columns and not in bytes, which
 * keeps Japanese text aligned.
 */
#include "tools/norvane_find/row_output.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/csv_writer.h"
#include "tools/norvane_find/device_fields.h"

namespace norvane::find {

namespace {

// Decodes one UTF-8 sequence at s[i]; malformed bytes count as one
// character each.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE8 >> 4 is 14, so three bytes follow as
    // one character. A stray continuation byte such as 0x80 matches no case and counts as 1.
    const int length = b < 0x80         ? 1
                       : (b >> 5) == 6  ? 2
                       : (b >> 4) == 14 ? 3
                       : (b >> 3) == 30 ? 4
                                        : 1;
    // A sequence cut off by the end of the text also advances by one byte, so nothing is read past
    // the end and the caller's loop always moves on.
    if (length == 1 || i + length > s.size()) {
        ++i;
        return b;
    }
    // Keeps the data bits of the first byte, and each further byte adds six. For E8 A8 AD the
    // steps are 0x8, 0x228 and 0x8A2D.
    char32_t c = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += length;
    return c;
}

// The bounds are inclusive. U+8A2D falls in 0x4E00 to 0x9FFF and so takes two columns.
bool IsWide(char32_t c) {
    constexpr std::array<std::pair<char32_t, char32_t>, 10> kWide = {{
        {0x1100, 0x115F},
        {0x2E80, 0x303E},
        {0x3041, 0x33FF},
        {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},
        {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},
        {0xFF00, 0xFF60},
    }};
    for (const auto& [low, high] : kWide) {
        if (c >= low && c <= high) {
            return true;
        }
    }
    return (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

app::RowCells CellsOfRow(const app::DeviceRows& rows, size_t row) {
    return app::CellsOf(rows.RecordOfRow(row), rows.rowRefs[row].recordKind);
}

}  // namespace

int DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        width += IsWide(NextCodePoint(utf8, i)) ? 2 : 1;
    }
    return width;
}

std::string RowsAsTable(const app::DeviceRows& rows, bool titles) {
    if (rows.rowRefs.empty()) {
        return {};
    }
    std::vector<app::RowCells> lines;
    if (titles) {
        lines.push_back(app::ColumnTitles());
    }
    // Only data rows count here. A column with nothing but its title is dropped.
    std::array<bool, app::kColumnCount> used{};
    for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
        lines.push_back(CellsOfRow(rows, row));
        for (int c = 0; c < app::kColumnCount; ++c) {
            used[c] = used[c] || !lines.back()[c].empty();
        }
    }
    std::array<int, app::kColumnCount> widths{};
    for (const app::RowCells& line : lines) {
        for (int c = 0; c < app::kColumnCount; ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
        }
    }
    std::string out;
    for (const app::RowCells& line : lines) {
        std::string text;
        // Padding is written only when another cell follows. With a column width of 10, a cell of
        // width 4 owes 10 - 4 + 2 = 8 spaces.
        int pending = 0;  // padding owed to the previous cell
        for (int c = 0; c < app::kColumnCount; ++c) {
            if (!used[c]) {
                continue;
            }
            text.append(static_cast<size_t>(pending), ' ');
            text += line[c];
            pending = widths[c] - DisplayWidth(line[c]) + 2;
        }
        // Removes the spaces left when the last cells are empty. For a line of spaces only,
        // find_last_not_of gives npos, npos + 1 wraps to 0 and the whole line is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + "\n";
    }
    return out;
}

std::string RowsAsJson(const app::DeviceRows& rows, const net::CNetInfo& netInfo) {
    // Keys in the order of the documented form.
    nlohmann::ordered_json devices = nlohmann::ordered_json::array();
    for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
        const protocol::ListRowRef& ref = rows.rowRefs[row];
        devices.push_back({{"packetIdKind", ref.packetIdKind},
                           {"recordKind", ref.recordKind},
                           {"cells", CellsOfRow(rows, row)},
                           {"fields", DeviceFields(rows.RecordOfRow(row), ref, netInfo)}});
    }
    nlohmann::ordered_json document;
    document["devices"] = devices;
    // Writes a single line. The `replace` handler puts U+FFFD in place of invalid UTF-8, where the
    // default handler would throw.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string RowsAsCsv(const app::DeviceRows& rows, bool titles) {
    std::vector<app::RowCells> cells;
    for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
        cells.push_back(CellsOfRow(rows, row));
    }
    return app::CellsAsCsv(cells, titles);
}

std::string FormatRows(const app::DeviceRows& rows, const FindOptions& options) {
    if (options.json) {
        // Built only for JSON, the one form that uses the adapters.
        const net::CNetInfo netInfo(1);
        return RowsAsJson(rows, netInfo);
    }
    return options.csv ? RowsAsCsv(rows, !options.noHeader) : RowsAsTable(rows, !options.noHeader);
}

}  // namespace norvane::find
