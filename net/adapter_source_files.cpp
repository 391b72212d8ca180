/*
 * Pulls single values out of configuration and lease texts already held in memory, so nothing here
 * opens a file. ForEachLine cuts the text into lines and hands them to a visitor, which trims each
 * one and keeps its state in locals of the enclosing parser. A later match replaces an earlier
 * one, and a text without a match gives nullopt.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "net/adapter_source.h"

namespace norvane::net {

namespace {

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Samba compares parameter and section names without case and spaces.
std::string Canonical(std::string_view name) {
    // "Work Group" and "WORKGROUP" both come out as "workgroup", so callers compare against
    // lower-case names without spaces.
    std::string out;
    for (char c : name) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    // A final newline adds no empty line: "a\nb\n" visits "a" and "b", while "a\n\nb" visits an
    // empty line in between.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<std::string> WorkgroupFromSambaConfig(std::string_view text) {
    std::optional<std::string> workgroup;
    bool inGlobal = false;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            return;
        }
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without its closing bracket ends the global section too, so the parameters
            // after it are ignored.
            inGlobal =
                close != std::string_view::npos && Canonical(line.substr(1, close - 1)) == "global";
            return;
        }
        const size_t equals = line.find('=');
        if (!inGlobal || equals == std::string_view::npos ||
            Canonical(line.substr(0, equals)) != "workgroup") {
            return;
        }
        const std::string_view value = Trim(line.substr(equals + 1));
        // An empty value leaves the workgroup found earlier in place.
        if (!value.empty()) {
            workgroup = std::string(value);
        }
    });
    return workgroup;
}

std::optional<std::string> ServerFromDhclientLeases(std::string_view text,
                                                    std::string_view interfaceName) {
    std::optional<std::string> server;
    std::string leaseInterface;
    std::string leaseServer;
    ForEachLine(text, [&](std::string_view raw) {
        std::string_view line = Trim(raw);
        // Both values are dropped at the start of a block, so a lease that lacks one cannot
        // inherit it from the lease before.
        if (line.starts_with("lease")) {
            leaseInterface.clear();
            leaseServer.clear();
        } else if (line.starts_with("}")) {
            // A lease counts only once its closing brace is seen, so a block cut off at the end of
            // the text changes nothing.
            if (leaseInterface == interfaceName && !leaseServer.empty()) {
                server = leaseServer;
            }
        } else if (line.ends_with(";")) {
            line.remove_suffix(1);
            constexpr std::string_view kInterface = "interface ";
            constexpr std::string_view kServer = "option dhcp-server-identifier ";
            if (line.starts_with(kInterface)) {
                std::string_view name = Trim(line.substr(kInterface.size()));
                // The size test keeps a lone quote from serving as both the opening and the
                // closing one.
                if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
                    name = name.substr(1, name.size() - 2);
                }
                leaseInterface = std::string(name);
            } else if (line.starts_with(kServer)) {
                leaseServer = std::string(Trim(line.substr(kServer.size())));
            }
        }
    });
    return server;
}

std::optional<std::string> ServerFromKeyValueLease(std::string_view text) {
    std::optional<std::string> server;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        constexpr std::string_view kKey = "SERVER_ADDRESS=";
        if (line.starts_with(kKey)) {
            server = std::string(Trim(line.substr(kKey.size())));
        }
    });
    return server;
}

}  // namespace norvane::net
