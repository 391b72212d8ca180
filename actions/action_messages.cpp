/*
 * Shows one fixed notice with a lone OK button, so the box's answer carries no information and is
 * dropped.
 */
#include "actions/action_messages.h"

#include "platform/message_box.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::actions {

void ShowNotSupported(platform::MessageBoxes& boxes) {
    boxes.ShowMessage(res::LoadString(res::kNotSupportedText),
                      res::LoadString(res::kProductNameText), platform::kMbOk);
}

}  // namespace norvane::actions
