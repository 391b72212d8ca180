#pragma once

namespace norvane::platform {
class MessageBoxes;
}

namespace norvane::actions {

// Message 130: the selected appliance does not support what was asked.
void ShowNotSupported(platform::MessageBoxes& boxes);

}  // namespace norvane::actions
