#pragma once

// The Windows headers for platform/win32, after the toolkit interfaces:
// windows.h defines some of their names as macros (PostMessage, and
// LoadString of the string table), which would rename their declarations if
// it came first.
#include "platform/window_toolkit.h"
#include "res/string_table.h"

#include <windows.h>
#include <winsock2.h>

// The interfaces' and the string table's own names; the system's functions
// are called by their wide names.
#undef PostMessage
#undef LoadString
