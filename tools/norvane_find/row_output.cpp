#include "tools/norvane_find/row_output.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/csv_writer.h"
#include "tools/norvane_find/device_fields.h"
#include "tools/norvane_find/output_target.h"

namespace norvane::find {

namespace {

app::RowCells ShownCells(const protocol::DeviceRecord& record, uint32_t recordKind) {
    app::RowCells cells = app::CellsOf(record, recordKind);
    for (std::string& cell : cells) {
        cell = EscapeControls(cell);
    }
    return cells;
}

std::string Collect(const std::function<void(const Write&)>& produce) {
    std::string text;
    produce([&text](std::string_view piece) { text += piece; });
    return text;
}

void WriteRows(const ListedRecords& listed, const FindOptions& options, const OutputTarget& target,
               const Write& write) {
    if (options.json) {
        const net::CNetInfo netInfo(1);
        WriteJson(listed, netInfo, write);
    } else if (options.csv) {
        WriteCsv(listed, {!options.noHeader, target.regularFile, target.terminal}, write);
    } else {
        WriteTable(listed, !options.noHeader, write);
    }
}

}  // namespace

bool ListedRecords::Empty() const {
    return std::all_of(
        byKind.begin(), byKind.end(),
        [](const std::vector<protocol::DeviceRecord>* records) { return records->empty(); });
}

ListedRecords ListedOf(const app::DeviceRows& rows) {
    return {{&rows.listedRecords[0], &rows.listedRecords[1], &rows.listedRecords[2]}};
}

void WriteTable(const ListedRecords& listed, bool titles, const Write& write) {
    if (listed.Empty()) {
        return;
    }
    const app::RowCells titleCells = app::ColumnTitles();
    std::array<bool, app::kColumnCount> used{};
    std::array<int, app::kColumnCount> widths{};
    const auto measure = [&](const app::RowCells& line) {
        for (int c = 0; c < app::kColumnCount; ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
        }
    };
    if (titles) {
        measure(titleCells);
    }
    listed.ForEach([&](const protocol::DeviceRecord& record, const protocol::ListRowRef& ref) {
        const app::RowCells cells = ShownCells(record, ref.recordKind);
        measure(cells);
        for (int c = 0; c < app::kColumnCount; ++c) {
            used[c] = used[c] || !cells[c].empty();
        }
    });
    const auto line = [&](const app::RowCells& cells) {
        std::string text;
        int pending = 0;  // padding owed to the previous cell
        for (int c = 0; c < app::kColumnCount; ++c) {
            if (!used[c]) {
                continue;
            }
            text.append(static_cast<size_t>(pending), ' ');
            text += cells[c];
            pending = widths[c] - DisplayWidth(cells[c]) + 2;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        write(text + "\n");
    };
    if (titles) {
        line(titleCells);
    }
    listed.ForEach([&](const protocol::DeviceRecord& record, const protocol::ListRowRef& ref) {
        line(ShownCells(record, ref.recordKind));
    });
}

void WriteJson(const ListedRecords& listed, const net::CNetInfo& netInfo, const Write& write) {
    write("{\"devices\":[");
    bool first = true;
    listed.ForEach([&](const protocol::DeviceRecord& record, const protocol::ListRowRef& ref) {
        write(first ? "" : ",");
        write(JsonText(DeviceObject(record, ref, netInfo)));
        first = false;
    });
    write("]}\n");
}

void WriteCsv(const ListedRecords& listed, const CsvForm& form, const Write& write) {
    if (form.byteOrderMark) {
        write(app::kUtf8ByteOrderMark);
    }
    if (form.titles) {
        write(app::CsvRecord(app::ColumnTitles()));
    }
    listed.ForEach([&](const protocol::DeviceRecord& record, const protocol::ListRowRef& ref) {
        write(app::CsvRecord(form.escapeControls ? ShownCells(record, ref.recordKind)
                                                 : app::CellsOf(record, ref.recordKind)));
    });
}

std::string RowsAsTable(const app::DeviceRows& rows, bool titles) {
    return Collect([&](const Write& write) { WriteTable(ListedOf(rows), titles, write); });
}

std::string RowsAsJson(const app::DeviceRows& rows, const net::CNetInfo& netInfo) {
    return Collect([&](const Write& write) { WriteJson(ListedOf(rows), netInfo, write); });
}

std::string RowsAsCsv(const app::DeviceRows& rows, bool titles) {
    CsvForm form;
    form.titles = titles;
    return Collect([&](const Write& write) { WriteCsv(ListedOf(rows), form, write); });
}

bool PrintRows(const ListedRecords& listed, const FindOptions& options, std::FILE* out) {
    WriteRows(listed, options, TargetOf(out),
              [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

std::string FormatRows(const app::DeviceRows& rows, const FindOptions& options) {
    return Collect(
        [&](const Write& write) { WriteRows(ListedOf(rows), options, TargetOf(stdout), write); });
}

}  // namespace norvane::find
