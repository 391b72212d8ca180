#pragma once

#include <string>

#include "platform/launcher.h"

namespace norvane::platform {
class MessageBoxes;
}

namespace norvane::actions {

// Message 130: the selected appliance does not support what was asked.
void ShowNotSupported(platform::MessageBoxes& boxes);

// The call to `address` was not sent; `error` is the socket library's code.
void ShowCallNotSent(platform::MessageBoxes& boxes, const std::string& address, int error);

// Says in a message box what an outside program could not do and which
// packages would help.
class LaunchFailureMessages : public platform::LaunchFailureListener {
public:
    explicit LaunchFailureMessages(platform::MessageBoxes& boxes) : boxes(boxes) {}

    void OnLaunchFailed(platform::LaunchFailure failure, const std::string& subject) override;

private:
    platform::MessageBoxes& boxes;
};

}  // namespace norvane::actions
