#include "app/list_columns.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/device_rows.h"
#include "res/string_table.h"

namespace norvane::app {

namespace {

const std::string kViewSection = "View";
const std::string kColumnOrderValue = "ColumnOrder";
constexpr int kMaxStoredWidth = 1600;

std::string ColumnWidthValue(int column) {
    char name[16];
    std::snprintf(name, sizeof name, "ColumnWidth%02X", column);
    return name;
}

// The column order read from the profile: every position the stored bytes
// cover, the others as they are; nothing unless the result shows every
// column once.
std::optional<std::vector<int>> StoredColumnOrder(const platform::ProfileStore& profile) {
    std::vector<int> order(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    const std::optional<std::vector<uint8_t>> stored =
        profile.GetBinary(kViewSection, kColumnOrderValue);
    if (!stored) {
        return order;
    }
    const size_t n = std::min<size_t>(stored->size(), kColumnCount);
    for (size_t i = 0; i < n; ++i) {
        order[i] = (*stored)[i];
    }
    std::vector<bool> seen(kColumnCount);
    for (int column : order) {
        if (column >= kColumnCount || seen[static_cast<size_t>(column)]) {
            return std::nullopt;
        }
        seen[static_cast<size_t>(column)] = true;
    }
    return order;
}

}  // namespace

int DefaultColumnWidth(int clientWidth, int column, int percentBase) {
    return clientWidth * kColumns[static_cast<size_t>(column)].widthPercent / percentBase;
}

void CreateColumns(platform::ListControl& list, const platform::ProfileStore& profile,
                   bool defaultLayout, int percentBase) {
    list.DeleteAllRows();
    const int clientWidth = list.ClientWidth();
    for (const ColumnSpec& spec : kColumns) {
        int width = DefaultColumnWidth(clientWidth, spec.column, percentBase);
        if (!defaultLayout) {
            const std::optional<int> stored =
                profile.GetInt(kViewSection, ColumnWidthValue(spec.column));
            if (stored && *stored >= 1 && *stored <= kMaxStoredWidth) {
                width = *stored;
            }
        }
        list.InsertColumn(spec.column, res::LoadString(spec.titleId),
                          static_cast<int>(spec.alignment), width);
    }
    const std::optional<std::vector<int>> order = StoredColumnOrder(profile);
    std::vector<int> applied(kColumnCount);
    for (int position = 0; position < kColumnCount; ++position) {
        applied[static_cast<size_t>(position)] =
            order ? (*order)[static_cast<size_t>(position)] : position;
    }
    list.SetColumnOrder(applied);
}

void SaveColumns(const platform::ListControl& list, platform::ProfileStore& profile) {
    const std::vector<int> order = list.ColumnOrder();
    if (order.size() == static_cast<size_t>(kColumnCount)) {
        std::vector<uint8_t> bytes;
        for (int column : order) {
            bytes.push_back(static_cast<uint8_t>(column & 0xFF));
        }
        profile.WriteBinary(kViewSection, kColumnOrderValue, bytes);
    }
    for (int column = 0; column < kColumnCount; ++column) {
        profile.WriteInt(kViewSection, ColumnWidthValue(column), list.ColumnWidth(column));
    }
}

}  // namespace norvane::app
