#pragma once

#include <QString>

namespace norvane::actions {

// Opens `url` (smb://...) with the desktop's handler of its scheme through
// xdg-open; when there is none (xdg-open exits with 3, or cannot be
// started), starts the desktop's default file manager (the default
// application of inode/directory) with the URL. Returns at once; what the
// programs do afterwards is not examined.
void OpenInFileManager(const QString& url);

}  // namespace norvane::actions
