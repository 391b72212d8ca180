#include "actions/qt/smb_no_credentials.h"

namespace norvane::actions {

void NoCredentials(SMBCCTX*, const char*, const char*, char*, int, char* user, int userSize,
                   char* password, int passwordSize) {
    if (userSize > 0) {
        user[0] = '\0';
    }
    if (passwordSize > 0) {
        password[0] = '\0';
    }
}

}  // namespace norvane::actions
