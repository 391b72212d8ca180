/*
 * Runs smbd in a lab node out of a folder created for it under /tmp, and helps tests silence a
 * node's port 445 or wait for it to answer. The constructor writes the configuration, sets root's
 * password and then spawns the daemon, in that order. A started server may not be listening yet,
 * so WaitForSmb is what tells when connections are accepted.
 */
#include "tests/lab/smb_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "actions/qt/share_probe.h"

namespace norvane::lab {

const char* const kShareLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface s1 eth0 a 10.1.0.11/24
iface s2 eth0 a 10.1.0.12/24
iface s3 eth0 a 10.1.0.13/24
iface s4 eth0 a 10.1.0.14/24
)";

// The table, the chain and the rule are added in this order because each needs the one before it.
// A drop sends no refusal, so a connection attempt runs into its own timeout instead of failing at
// once.
bool DropSmb(const Lab& lab, const std::string& node) {
    return lab.Exec(node,
                    "nft add table inet t && nft add chain inet t in "
                    "'{ type filter hook input priority 0; }' && "
                    "nft add rule inet t in tcp dport 445 drop");
}

SmbServer::SmbServer(const Lab& lab, const std::string& node, bool withPublic) {
    // mkdtemp fills in the X's in place, so the name must be a writable array. If it fails, `dir`
    // stays empty and `started` stays false.
    char folder[] = "/tmp/norvane-smb-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return;
    }
    dir = folder;
    // The guest user serves Public: it must reach the shared folders.
    chmod(folder, 0755);
    for (const char* sub :
         {"public", "secure", "private", "lock", "state", "cache", "pid", "ncalrpc"}) {
        mkdir((dir + "/" + sub).c_str(), 0755);
    }
    std::ofstream conf(dir + "/smb.conf");
    // Every path points into `dir`, which keeps this server's state apart from an installed Samba
    // and from other instances. "Bad User" turns an unknown user name into a guest, while a wrong
    // password for root is still refused.
    conf << "[global]\n  server role = standalone server\n  map to guest = Bad User\n"
         << "  passdb backend = tdbsam:" << dir << "/private/passdb.tdb\n"
         << "  private dir = " << dir << "/private\n  lock directory = " << dir << "/lock\n"
         << "  state directory = " << dir << "/state\n  cache directory = " << dir
         << "/cache\n  pid directory = " << dir << "/pid\n  ncalrpc dir = " << dir
         << "/ncalrpc\n  log file = " << dir << "/log\n  smb ports = 445\n"
         << "  disable netbios = yes\n  load printers = no\n  printing = bsd\n"
         << "  printcap name = /dev/null\n  disable spoolss = yes\n  usershare path =\n";
    if (withPublic) {
        conf << "[Public]\n  path = " << dir << "/public\n  guest ok = yes\n  read only = no\n";
    }
    conf << "[secure]\n  path = " << dir << "/secure\n  valid users = root\n";
    // Closing flushes the text to disk before smbpasswd and smbd read it.
    conf.close();
    const std::string config = dir + "/smb.conf";
    // With -s smbpasswd reads the password and its repetition from standard input, hence the two
    // lines. The password sits inside a single-quoted printf format, so it must hold no quote,
    // percent sign or backslash.
    const bool account =
        lab.Exec(node, "printf '" + std::string(kSmbPassword) + "\\n" + kSmbPassword +
                           "\\n' | smbpasswd -c " + config + " -s -a root >/dev/null");
    // Its output goes to its log, not to a pipe nobody reads; it keeps a
    // process group of its own, which it signals as it ends.
    server = lab.Spawn(
        node,
        {"/bin/sh", "-c", "exec /usr/sbin/smbd -F -s \"$0\" </dev/null >/dev/null 2>&1", config});
    started = account && server != nullptr;
}

SmbServer::~SmbServer() {
    // The process handle goes first, so that the folder is not removed under a running server.
    server.reset();
    if (!dir.empty()) {
        std::system(("rm -rf " + dir).c_str());
    }
}

bool WaitForSmb(const std::string& address, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!actions::AcceptsSmbConnections(address, 200)) {
        // The deadline is checked only after a failed probe, so even a timeout of 0 gets one try.
        // The wait can overrun by one pause and one more probe.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace norvane::lab
