#pragma once

#include <string>
#include <string_view>

#include "app/device_rows.h"
#include "net/net_info.h"
#include "tools/norvane_find/find_options.h"

namespace norvane::find {

// Terminal columns of a UTF-8 text: East Asian wide and full-width
// characters take two.
int DisplayWidth(std::string_view utf8);

// The rows as an aligned table, with a title line unless `titles` is false;
// columns that are empty in every row are left out. Empty text when there
// are no rows.
std::string RowsAsTable(const app::DeviceRows& rows, bool titles = true);

// {"devices":[{"packetIdKind":1,"recordKind":1,"cells":[16 texts],
// "fields":{...}}]}; the fields' management pages use the address that an
// action would take by `netInfo`'s adapters.
std::string RowsAsJson(const app::DeviceRows& rows, const net::CNetInfo& netInfo);

// The window's CSV of the rows: all sixteen columns, titles first unless
// `titles` is false.
std::string RowsAsCsv(const app::DeviceRows& rows, bool titles = true);

// The rows in the form the options ask for (table, --json or --csv), with
// this computer's adapters for --json.
std::string FormatRows(const app::DeviceRows& rows, const FindOptions& options);

}  // namespace norvane::find
