/*
 * Reports an unsupported request in an OK-only message box, taking both the text and the title
 * from the string table by number.
 */
#include "actions/action_messages.h"

#include "platform/qt/message_box.h"
#include "res/string_table.h"

namespace norvane::actions {
namespace {

constexpr int kNotSupported = 130;
constexpr int kProductName = 121;

}  // namespace

void ShowNotSupported(QWidget* parent) {
    platform::MessageBox(parent, res::LoadString(kNotSupported), res::LoadString(kProductName),
                         platform::MB_OK);
}

}  // namespace norvane::actions
