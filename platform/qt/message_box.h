#pragma once

#include <string_view>

#include "platform/message_box.h"

class QWidget;

namespace norvane::platform {

// A modal message box. `type`: kMbOk or kMbYesNo, optionally with
// kMbIconExclamation. Returns kIdOk, kIdYes or kIdNo. A yes/no box is answered
// only by its buttons: Escape and the close button do nothing. Texts are UTF-8.
int MessageBox(QWidget* parent, std::string_view text, std::string_view caption, unsigned type);

// Message boxes over `parent` (or none) as the window logic asks for them.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent) : parent(parent) {}
    int ShowMessage(std::string_view text, std::string_view caption, unsigned type) override {
        return MessageBox(parent, text, caption, type);
    }

private:
    QWidget* parent;
};

// Chooses the user interface language from the user's languages (Japanese
// unless they ask for a translation that is built in) and makes Qt's own
// texts (standard buttons and the like) speak it. Safe to call more than once.
void InstallUiTranslator();

}  // namespace norvane::platform
