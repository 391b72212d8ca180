#include "net/rtnetlink_linux.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace norvane::net {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) {
            close(fd);
        }
    }
    int get() const { return fd; }

private:
    int fd;
};

// The largest fixed part of a dump request (ifinfomsg).
constexpr uint32_t kMaxBody = 16;

}  // namespace

bool DumpBytes(uint16_t request, uint16_t answer, const void* body, uint32_t size,
               const std::function<void(const nlmsghdr*)>& visit) {
    if (size > kMaxBody) {
        return false;
    }
    const Fd fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (fd.get() < 0) {
        return false;
    }
    struct {
        nlmsghdr header;
        unsigned char body[kMaxBody];
    } message{};
    message.header.nlmsg_len = NLMSG_SPACE(size);
    message.header.nlmsg_type = request;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.header.nlmsg_seq = 1;
    std::memcpy(message.body, body, size);
    if (send(fd.get(), &message, message.header.nlmsg_len, 0) < 0) {
        return false;
    }
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = recv(fd.get(), buffer.data(), buffer.size(), 0);
        if (n <= 0) {
            return false;
        }
        auto length = static_cast<unsigned>(n);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(header, length); header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE) {
                return true;
            }
            if (header->nlmsg_type == NLMSG_ERROR) {
                return false;
            }
            if (header->nlmsg_type == answer) {
                visit(header);
            }
        }
    }
}

}  // namespace norvane::net
