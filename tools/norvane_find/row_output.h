#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/device_rows.h"
#include "net/net_info.h"
#include "tools/norvane_find/find_options.h"
#include "tools/norvane_find/terminal_text.h"

namespace norvane::find {

// The appliances of a search in the list's order (kinds 1, 2 and 3, each in
// its table's order), read where they are held: the device tables of a
// finished search or the records of a rebuild. Names must have had byte 15
// cleared, as a rebuild does.
struct ListedRecords {
    std::array<const std::vector<protocol::DeviceRecord>*, 3> byKind{};

    bool Empty() const;
    // visit(record, ref) for each, in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (uint32_t kind = 1; kind <= 3; ++kind) {
            const std::vector<protocol::DeviceRecord>& records = *byKind[kind - 1];
            for (size_t index = 0; index < records.size(); ++index) {
                visit(records[index], app::RowRefOf(kind, static_cast<uint32_t>(index)));
            }
        }
    }
};

// The records behind the rows of a rebuild (its rows are in that order).
ListedRecords ListedOf(const app::DeviceRows& rows);

// Where output goes, piece by piece: nothing holds the whole of it.
using Write = std::function<void(std::string_view)>;

// An aligned table, with a title line unless `titles` is false; columns that
// are empty in every row are left out; texts with their control characters
// escaped. Nothing when there are no rows. Reads the records twice (widths,
// then lines) instead of holding the cells.
void WriteTable(const ListedRecords& listed, bool titles, const Write& write);

// {"devices":[{"packetIdKind":1,"recordKind":1,"cells":[16 texts],
// "fields":{...}}]}; the fields' management pages use the address that an
// action would take by `netInfo`'s adapters.
void WriteJson(const ListedRecords& listed, const net::CNetInfo& netInfo, const Write& write);

struct CsvForm {
    bool titles = true;
    // For a file that a spreadsheet may open.
    bool byteOrderMark = false;
    // For a terminal: control characters escaped as in the table.
    bool escapeControls = false;
};
// The window's CSV: all sixteen columns.
void WriteCsv(const ListedRecords& listed, const CsvForm& form, const Write& write);

// The forms above as texts.
std::string RowsAsTable(const app::DeviceRows& rows, bool titles = true);
std::string RowsAsJson(const app::DeviceRows& rows, const net::CNetInfo& netInfo);
std::string RowsAsCsv(const app::DeviceRows& rows, bool titles = true);

// Writes the appliances to `out` in the form the options ask for (table,
// --json or --csv; CSV with a byte order mark when `out` is a regular file,
// escaped on a terminal), with this computer's adapters for --json. False
// when the output could not be written.
bool PrintRows(const ListedRecords& listed, const FindOptions& options, std::FILE* out);

// The rows as PrintRows would write them to standard output.
std::string FormatRows(const app::DeviceRows& rows, const FindOptions& options);

}  // namespace norvane::find
