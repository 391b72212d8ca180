#include "tools/nas_sim/web_server.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace norvane::nas_sim {

struct WebListener {
    WebServer* server = nullptr;
    uint16_t port = 0;
    MHD_Daemon* daemon = nullptr;
};

namespace {

// A request is a line and a few headers; a page is a few hundred bytes.
constexpr size_t kConnectionMemory = 16 * 1024;
constexpr unsigned kConnectionSeconds = 5;
constexpr unsigned kConnections = 64;

MHD_Result Respond(MHD_Connection* connection, int status, const std::string& html,
                   bool methodRefused) {
    MHD_Response* response = MHD_create_response_from_buffer(
        html.size(), const_cast<char*>(html.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) {
        return MHD_NO;
    }
    MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    MHD_add_response_header(response, "Cache-Control", "no-store");
    if (methodRefused) {
        MHD_add_response_header(response, "Allow", "GET, HEAD");
    }
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(status), response);
    MHD_destroy_response(response);
    return queued;
}

// The address the request came to, in host order; 0 when unknown.
uint32_t LocalAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (info == nullptr ||
        getsockname(info->connect_fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
        local.sin_family != AF_INET) {
        return 0;
    }
    return ntohl(local.sin_addr.s_addr);
}

MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char* /*version*/, const char* /*uploadData*/, size_t* /*uploadSize*/,
                  void** /*state*/) {
    const auto* listener = static_cast<const WebListener*>(cls);
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 &&
        std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
        return Respond(connection, MHD_HTTP_METHOD_NOT_ALLOWED,
                       "<!DOCTYPE html>\n<p>Only GET and HEAD.</p>\n", true);
    }
    const PageAnswer answer =
        listener->server->Answer(LocalAddress(connection), listener->port, url);
    return Respond(connection, answer.status, answer.html, false);
}

}  // namespace

PageAnswer WebServer::Answer(uint32_t local, uint16_t port, std::string_view path) {
    const std::lock_guard lock(mutex);
    return AnswerPage(devices, local, port, path);
}

bool WebServer::Start(const std::vector<SimDevice>& given, std::string* error) {
    Update(given);
    ports = PagePorts(given);
    for (const uint16_t port : ports) {
        auto listener = std::make_unique<WebListener>();
        listener->server = this;
        listener->port = port;
        listener->daemon = MHD_start_daemon(
            MHD_USE_AUTO_INTERNAL_THREAD, port, nullptr, nullptr, &Access, listener.get(),
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_CONNECTION_TIMEOUT,
            kConnectionSeconds, MHD_OPTION_CONNECTION_LIMIT, kConnections,
            MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u, MHD_OPTION_END);
        if (listener->daemon == nullptr) {
            *error = "cannot serve pages on TCP port " + std::to_string(port) +
                     " (in use, or port below 1024 without root)";
            return false;
        }
        listeners.push_back(std::move(listener));
    }
    return true;
}

void WebServer::Update(const std::vector<SimDevice>& given) {
    const std::lock_guard lock(mutex);
    devices = given;
}

WebServer::WebServer() = default;

WebServer::~WebServer() {
    for (const auto& listener : listeners) {
        MHD_stop_daemon(listener->daemon);
    }
}

}  // namespace norvane::nas_sim
