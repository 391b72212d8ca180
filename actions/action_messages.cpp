#include "actions/action_messages.h"

#include "net/socket_error_text.h"
#include "platform/message_box.h"
#include "res/string_table.h"
#include "res/text_format.h"
#include "res/text_ids.h"

namespace norvane::actions {
namespace {

void ShowProblem(platform::MessageBoxes& boxes, const std::string& text) {
    boxes.ShowMessage(text, res::LoadString(res::kProductNameText),
                      platform::kMbOk | platform::kMbIconExclamation);
}

int TextOf(platform::LaunchFailure failure) {
    switch (failure) {
        case platform::LaunchFailure::kShares:
            return res::kNoShareHandlerText;
        case platform::LaunchFailure::kRemoteDesktop:
            return res::kNoRemoteDesktopText;
        case platform::LaunchFailure::kBrowser:
            break;
    }
    return res::kBrowserFailedText;
}

}  // namespace

void ShowNotSupported(platform::MessageBoxes& boxes) {
    boxes.ShowMessage(res::LoadString(res::kNotSupportedText),
                      res::LoadString(res::kProductNameText), platform::kMbOk);
}

void ShowCallNotSent(platform::MessageBoxes& boxes, const std::string& address, int error) {
    ShowProblem(boxes,
                res::FormatString(res::kCallNotSentText, {address, net::SocketErrorText(error)}));
}

void LaunchFailureMessages::OnLaunchFailed(platform::LaunchFailure failure,
                                           const std::string& subject) {
    ShowProblem(boxes, res::FormatString(TextOf(failure), {subject}));
}

}  // namespace norvane::actions
