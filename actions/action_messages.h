#pragma once

class QWidget;

namespace norvane::actions {

// Message 130: the selected appliance does not support what was asked.
void ShowNotSupported(QWidget* parent);

}  // namespace norvane::actions
