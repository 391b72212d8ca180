#include "tools/nas_sim/description_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace norvane::nas_sim {

std::optional<std::string> ReadDescriptionFile(const std::string& path, std::string* error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        *error = std::string("cannot read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *error = "not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxDescriptionBytes) {
        *error = "larger than " + std::to_string(kMaxDescriptionBytes) + " bytes";
    } else {
        // One byte more than allowed tells a file that grew meanwhile.
        std::string bytes(kMaxDescriptionBytes + 1, '\0');
        size_t total = 0;
        ssize_t n = 0;
        while (total < bytes.size() &&
               ((n = read(fd, bytes.data() + total, bytes.size() - total)) > 0 ||
                (n < 0 && errno == EINTR))) {
            total += n > 0 ? static_cast<size_t>(n) : 0;
        }
        if (n < 0) {
            *error = std::string("cannot read: ") + std::strerror(errno);
        } else if (total > kMaxDescriptionBytes) {
            *error = "larger than " + std::to_string(kMaxDescriptionBytes) + " bytes";
        } else {
            bytes.resize(total);
            text = std::move(bytes);
        }
    }
    close(fd);
    return text;
}

}  // namespace norvane::nas_sim
