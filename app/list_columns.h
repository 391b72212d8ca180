#pragma once

#include "platform/list_control.h"
#include "platform/profile_store.h"

namespace norvane::app {

// The device list's columns: default widths from the column table, and the
// order and widths that section "View" of the profile keeps from one run to
// the next.

// Column `column`'s default width in pixels: its share of `clientWidth`.
int DefaultColumnWidth(int clientWidth, int column, int percentBase);

// CreateColumns: deletes every row, inserts the sixteen columns with their
// titles and widths (the stored widths that lie in 1 to 1600 unless
// `defaultLayout`, else the defaults) and applies the column order: the
// stored one when it shows every column once, else the default order.
void CreateColumns(platform::ListControl& list, const platform::ProfileStore& profile,
                   bool defaultLayout, int percentBase);

// SaveColumns: the column order and every width, also a width of 0.
void SaveColumns(const platform::ListControl& list, platform::ProfileStore& profile);

}  // namespace norvane::app
