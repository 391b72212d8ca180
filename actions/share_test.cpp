#include "actions/share_test.h"

#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::actions {

std::string ShareFolder(const std::string& address, const std::string& share) {
    return "smb://" + address + "/" + share;
}

std::string ShareTestStatus(const std::string& address) {
    return res::FormatText(res::kCheckingShareFormat, ShareFolder(address, kPublicShare));
}

std::optional<std::string> FolderToOffer(const std::string& address, ShareTestEnd end) {
    switch (end) {
        case ShareTestEnd::kFound:
            return ShareFolder(address, kPublicShare);
        case ShareTestEnd::kWindowClosing:
            return std::nullopt;
        case ShareTestEnd::kNotFound:
        case ShareTestEnd::kTimedOut:
        case ShareTestEnd::kCancelled:
            break;
    }
    return ShareFolder(address, "");
}

}  // namespace norvane::actions
