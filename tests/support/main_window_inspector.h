#pragma once

#include "app/main_dialog.h"

namespace norvane::app {

// The one way tests and benchmarks look at the main window's private state:
// the search cycle's flags and counters, read only. Tests change the state
// through the window's own operations (BeginAddressSetting, StartSearch...).
struct CKESTRILDlgInspector {
    const CKESTRILDlg& window;

    int ticksLeft() const { return window.ticksLeft; }
    int tickTimer() const { return window.tickTimer; }
    int endpointOpen() const { return window.endpointOpen; }
    int addressSetting() const { return window.addressSetting; }
    int defaultLayout() const { return window.defaultLayout; }
    const protocol::MacAddress& pendingMac() const { return window.pendingMac; }
};

inline CKESTRILDlgInspector Inspect(const CKESTRILDlg& window) {
    return {window};
}

}  // namespace norvane::app
