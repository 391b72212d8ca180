#pragma once

#include <QIcon>

namespace norvane::app {

// Icon 128, the window's and the About box's.
QIcon AppIcon();

}  // namespace norvane::app
