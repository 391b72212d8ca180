#pragma once

#include <libsmbclient.h>

namespace norvane::actions {

// libsmbclient's credentials callback for the anonymous user: no user name,
// no password.
void NoCredentials(SMBCCTX* context, const char* server, const char* share, char* workgroup,
                   int workgroupSize, char* user, int userSize, char* password, int passwordSize);

}  // namespace norvane::actions
