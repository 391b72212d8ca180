#pragma once

#include "platform/dialog_logic.h"

namespace norvane::address {

// Runs the address flow's dialogs (templates 129 and 130) as Qt windows,
// without a parent as the flow shows them.
class QtDialogRunner : public platform::DialogRunner {
public:
    int DoModal(int templateId, platform::DialogLogic& logic) override;
};

}  // namespace norvane::address
