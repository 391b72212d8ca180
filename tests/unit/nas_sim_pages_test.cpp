// The simulator's management pages: which request gets which page, and the
// pages served over HTTP on loopback inside a private network namespace.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/nas_sim/sim_pages.h"
#include "tools/nas_sim/web_server.h"

namespace norvane::nas_sim {
namespace {

// A failed load is reported with the loader's own message and gives an empty list, so callers
// check the size before they index.
std::vector<SimDevice> Load(const std::string& json) {
    std::string error;
    auto devices = LoadDevices(json, &error);
    EXPECT_TRUE(devices.has_value()) << error;
    return devices.value_or(std::vector<SimDevice>{});
}

// Text that is no dotted address gives 0.
uint32_t Address(const char* dotted) {
    return ParseDotted(dotted).value_or(0);
}

TEST(NasSimPages, EachRequestGetsThePageItsAddressPortAndPathName) {
    const std::vector<SimDevice> devices = Load(R"([
        {"name":"A","address":"10.1.0.11","osCode":148,"webUiPort":8080,"webUiPath":"admin",
         "duvaviUrlTail":"/duvavi/"},
        {"kind":2,"name":"B","address":"10.1.0.12","ravarOdorUrlTail":":8200/ravarodor/?x=1"},
        {"name":"C","address":"10.1.0.13","ravarOdorUrlTail":"@evil.example/login",
         "duvaviUrlTail":":99999/"},
        {"kind":2,"name":"D","address":"10.1.0.14","webUiPort":16777215},
        {"kind":2,"name":"<i>&E","address":"10.1.0.15"}])");
    ASSERT_EQ(devices.size(), 5u);
    // The list is sorted and names each port once, although several devices share port 80. The
    // numbers 99999 and 16777215 don't fit a 16-bit port and add nothing.
    EXPECT_EQ(PagePorts(devices), (std::vector<uint16_t>{80, 8080, 8200}));
    // The local address picks the device, then port and path pick its page. Paths match by whole
    // segments: with "admin" configured, /admin and /admin/status get the page but /adminx
    // doesn't. The query in B's tail plays no part in the match, and B, which sets no web UI path,
    // answers for every path on port 80.
    const struct {
        const char* local;
        uint16_t port;
        const char* path;
        int status;
        const char* says;
    } cases[] = {
        {"10.1.0.11", 8080, "/admin", 200,
         "<h1>A</h1>\n<p>Web UI of a simulated appliance: "
         "http://10.1.0.11:8080/admin</p>"},
        {"10.1.0.11", 8080, "/admin/status", 200, "Web UI"},
        {"10.1.0.11", 8080, "/adminx", 404, "No page here"},
        {"10.1.0.11", 8080, "/", 404, ""},
        {"10.1.0.11", 80, "/duvavi/", 200, "DUVAVI of a simulated appliance"},
        {"10.1.0.11", 80, "/duvavi", 200, "DUVAVI"},
        {"10.1.0.11", 80, "/", 404, ""},
        {"10.1.0.12", 80, "/", 200, "<title>B - Web UI</title>"},
        {"10.1.0.12", 80, "/anything", 200, "Web UI"},
        {"10.1.0.12", 8200, "/ravarodor/", 200, "RavarOdor"},
        {"10.1.0.12", 8080, "/admin", 404, ""},
        // Tails that leave the host or name no port have no page.
        {"10.1.0.13", 80, "/login", 404, ""},
        {"10.1.0.14", 80, "/", 404, ""},
        {"10.1.0.99", 80, "/", 404, ""},
        {"10.1.0.15", 80, "/", 200, "<h1>&lt;i&gt;&amp;E</h1>"},
    };
    for (const auto& c : cases) {
        const PageAnswer answer = AnswerPage(devices, Address(c.local), c.port, c.path);
        const std::string shown = std::string(c.local) + ":" + std::to_string(c.port) + c.path;
        EXPECT_EQ(answer.status, c.status) << shown;
        // An empty text is found in any page, so the rows without one check the status alone.
        EXPECT_NE(answer.html.find(c.says), std::string::npos) << shown << "\n" << answer.html;
    }
}

// One request, answered whole (the server closes after it).
std::string Fetch(const char* address, uint16_t port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval wait{10, 0};
    // Without a limit, a server that failed to close the connection would hang the test; after ten
    // seconds of silence the loop below ends with what has arrived.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address, &to.sin_addr);
    std::string answer;
    // A failed connect or a partial send leaves the answer empty, and the callers' checks for a
    // status line then fail. MSG_NOSIGNAL keeps a connection closed early by the server from
    // killing the test process with SIGPIPE.
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n = 0;
        // TCP may deliver the answer in pieces, so reading goes on until the server closes (0) or
        // an error or the timeout occurs (-1).
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
            answer.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return answer;
}

// Fetch reads until the connection closes, so the request asks the server to close it after the
// answer.
std::string Request(const char* method, const char* path) {
    return std::string(method) + " " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
}

TEST(NasSimPages, ServedOverHttpReadOnlyAndBounded) {
    // A new namespace has its own ports, so 80 and 8080 are free whatever the machine runs. Its
    // loopback interface starts out down and must be brought up first. This has to come before the
    // server starts, because sockets belong to the namespace they are created in.
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
        GTEST_SKIP() << "needs a private network namespace (root)";
    }
    std::vector<SimDevice> devices =
        Load(R"([{"name":"A","address":"127.0.0.11","osCode":148,"webUiPort":8080,
                  "webUiPath":"admin"},
                 {"kind":2,"name":"B","address":"127.0.0.12"}])");
    WebServer server;
    std::string error;
    ASSERT_TRUE(server.Start(devices, &error)) << error;
    EXPECT_EQ(server.Ports(), (std::vector<uint16_t>{80, 8080}));

    const std::string page = Fetch("127.0.0.11", 8080, Request("GET", "/admin"));
    EXPECT_TRUE(page.starts_with("HTTP/1.1 200")) << page;
    EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << page;
    EXPECT_NE(page.find("<h1>A</h1>"), std::string::npos) << page;
    // HEAD: the same status, no body.
    const std::string head = Fetch("127.0.0.11", 8080, Request("HEAD", "/admin"));
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200")) << head;
    // The answer ends with the blank line that closes the headers.
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
    EXPECT_TRUE(Fetch("127.0.0.12", 80, Request("GET", "/")).starts_with("HTTP/1.1 200"));
    // A has nothing on port 80; B's port-80 page is not A's.
    EXPECT_TRUE(Fetch("127.0.0.11", 80, Request("GET", "/")).starts_with("HTTP/1.1 404"));
    const std::string post = Fetch("127.0.0.11", 8080, Request("POST", "/admin"));
    EXPECT_TRUE(post.starts_with("HTTP/1.1 405")) << post;
    EXPECT_NE(post.find("Allow: GET, HEAD"), std::string::npos) << post;
    // A request larger than a connection may hold is refused, not read on.
    const std::string huge =
        "GET /admin HTTP/1.1\r\nHost: x\r\nX-Fill: " + std::string(64 * 1024, 'a') +
        "\r\nConnection: close\r\n\r\n";
    // Only the absence of a page is checked, since the connection may be closed or reset before an
    // answer to the oversized request arrives.
    EXPECT_FALSE(Fetch("127.0.0.11", 8080, huge).starts_with("HTTP/1.1 200"));

    // After a set-address the page answers at the new address only.
    protocol::AddressBlock primary = devices[1].record.GetBlock(protocol::Block::Primary);
    primary.address = Address("127.0.0.13");
    devices[1].record.SetBlock(protocol::Block::Primary, primary);
    // Both blocks are changed because the simulator's set-address does the same when the shown
    // adapter is the primary interface.
    devices[1].record.SetBlock(protocol::Block::Adapter0, primary);
    server.Update(devices);
    EXPECT_NE(Fetch("127.0.0.13", 80, Request("GET", "/")).find("<h1>B</h1>"), std::string::npos);
    // Port 80 still accepts connections for the old address; it is the choice of page that now
    // finds no device there, hence 404 and not an empty answer.
    EXPECT_TRUE(Fetch("127.0.0.12", 80, Request("GET", "/")).starts_with("HTTP/1.1 404"));
}

}  // namespace
}  // namespace norvane::nas_sim
