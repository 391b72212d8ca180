#pragma once

#include <string>
#include <string_view>

#include "app/device_rows.h"

namespace norvane::find {

// Terminal columns of a UTF-8 text: East Asian wide and full-width
// characters take two.
int DisplayWidth(std::string_view utf8);

// The rows as an aligned table with a title line; columns that are empty in
// every row are left out. Empty text when there are no rows.
std::string RowsAsTable(const app::DeviceRows& rows);

// {"devices":[{"packetIdKind":1,"recordKind":1,"cells":[16 texts]}]}
std::string RowsAsJson(const app::DeviceRows& rows);

}  // namespace norvane::find
