#include "tools/norvane_find/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

namespace norvane::find {

OutputTarget TargetOf(std::FILE* stream) {
    const int fd = fileno(stream);
    struct stat status {};
    return {isatty(fd) != 0, fstat(fd, &status) == 0 && S_ISREG(status.st_mode)};
}

}  // namespace norvane::find
