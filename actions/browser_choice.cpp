/*
 * Decides how web pages will be opened and later opens them that way. CheckBrowser leaves its
 * decision in the COption, as a path or as a bit, and OpenUrl reads the same two fields, so a
 * found browser is used only if the check ran first.
 */
#include "actions/browser_choice.h"

#include <string_view>

#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::actions {

int CheckBrowser(COption& option, platform::Launcher& launcher, platform::MessageBoxes& boxes) {
    if (option.optionBits & OptionOpenThroughDesktop) {
        return 1;
    }
    if (launcher.IsDefaultBrowserFor("http") && launcher.IsDefaultBrowserFor("https")) {
        return 1;
    }
    // A remembered path that no longer exists does not count; the search below may replace it.
    if (!option.browserPath.empty() && launcher.PathExists(option.browserPath)) {
        return 1;
    }
    std::string found;
    if (launcher.FindBrowser(found)) {
        option.browserPath = found;
        return 1;
    }
    // OpenUrl tests this bit before the path, so a stale browserPath left in place is not started.
    option.optionBits |= OptionOpenThroughDesktop;
    const int answer = boxes.ShowMessage(res::LoadString(res::kNoBrowserQuestion),
                                         res::LoadString(res::kProductNameText),
                                         platform::kMbYesNo | platform::kMbIconExclamation);
    return answer == platform::kIdYes ? 0 : 1;
}

bool IsWebUrl(const std::string& url) {
    const std::string_view text(url);
    for (std::string_view prefix : {std::string_view("http://"), std::string_view("https://")}) {
        if (text.size() > prefix.size() && text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void OpenUrl(const COption& option, platform::Launcher& launcher, const std::string& url) {
    if (!IsWebUrl(url)) {
        return;
    }
    if ((option.optionBits & OptionOpenThroughDesktop) || option.browserPath.empty()) {
        launcher.OpenThroughDesktop(url);
    } else {
        launcher.StartProgram(option.browserPath, {url});
    }
}

}  // namespace norvane::actions
