#include "protocol/discovery_client.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <thread>

#include "protocol/host_conf_packet.h"

namespace norvane::protocol {

namespace {

constexpr auto kSearchPause = std::chrono::milliseconds(100);

}  // namespace

int CHostConf::SendPacket(const char* host, uint16_t port, uint32_t command,
                          std::string_view identifier, const uint8_t* payload, uint32_t n,
                          int* error) {
    if (error != nullptr) {
        *error = 0;
    }
    // Summed in 64 bits so that an n near the 32-bit limit cannot wrap to a small size and pass
    // the check below.
    const uint64_t size = uint64_t{identifier.size()} + n + 8;
    if (size > kMaxPacketSize) {
        return 0;
    }
    std::array<uint8_t, kMaxPacketSize> buffer{};
    CHostConfPacket packet(buffer.data(), static_cast<uint32_t>(size));
    // A failure from here to the send returns 0 with *error still 0: only the socket call reports
    // a code.
    if (packet.Build(identifier.data(), static_cast<uint32_t>(identifier.size())) == 0 ||
        packet.SetCommand(command) == 0) {
        return 0;
    }
    if (payload != nullptr && n > 0 && packet.SetPayload(payload, n) == 0) {
        return 0;
    }
    return SendToHost(buffer.data(), static_cast<int>(size), port, host, 0, error) !=
                   net::SOCKET_ERROR
               ? 1
               : 0;
}

void CHostConf::Close() {
    CloseSocket();
}

CHostConf_Client::~CHostConf_Client() {
    // In a destructor this virtual call runs this class's Close, while the members it uses still
    // exist.
    Close();
}

int CHostConf_Client::Open(platform::MessageTarget* window, uint32_t message, uint16_t localPort,
                           int* error) {
    // The old socket is still watched by the old window; that must end
    // before the socket is closed.
    StopWatching();
    notificationWindow = window;
    notificationMessage = message;
    if (OpenSocket(localPort, SOCK_DGRAM, net::FD_READ, nullptr, error) == 0) {
        return 0;
    }
    const int on = 1;
    if (SetOption(SO_BROADCAST, &on, sizeof on, SOL_SOCKET, error) == 0) {
        return 0;
    }
    AskReceiveBuffer();
    for (OrderedDeviceTable& table : tables) {
        table.Clear();
    }
    lastChange = {lastChange.serial + 1, 0, -1};
    ClearBacklog();
    // Readiness by message implies a socket that never blocks: a message that
    // finds its datagram gone must not hang the window's thread.
    if (SetNonBlocking(error) == 0) {
        return 0;
    }
    if (window != nullptr) {
        if (!window->WatchSocket(Socket(), kSocketMessage)) {
            if (error != nullptr) {
                *error = net::kWsaEinval;
            }
            return 0;
        }
        watchedSocket = Socket();
    }
    return 1;
}

// A burst of replies overflows the default buffer; ask for more, beyond the
// system's cap where the process may.
void CHostConf_Client::AskReceiveBuffer() {
    SetReceiveBuffer(receiveBufferRequest);
}

void CHostConf_Client::StopWatching() {
    if (watchedSocket != net::INVALID_SOCKET && notificationWindow != nullptr) {
        notificationWindow->UnwatchSocket(watchedSocket);
    }
    watchedSocket = net::INVALID_SOCKET;
}

int CHostConf_Client::Search(uint16_t port, const char* host, int* error) {
    // If the first packet fails, neither the pause nor the second packet follows.
    if (SendPacket(host, port, kCommandSearch, kQuintorIdentifier, nullptr, 0, error) == 0) {
        return 0;
    }
    PauseReadingAhead();
    return SendPacket(host, port, kCommandSearch, kTorvexIdentifier, nullptr, 0, error);
}

int CHostConf_Client::SendSetAddress(uint16_t port, const ListRowRef* ref,
                                     const DeviceRecord& record, const char* host, int* error) {
    if (ref == nullptr) {
        return 0;
    }
    const std::string_view identifier = IdentifierOf(ref->packetIdKind);
    if (identifier.empty() || !IsRecordKind(ref->recordKind)) {
        return 0;
    }
    return SendPacket(host, port, kCommandSetAddress, identifier, record.Image().data(),
                      DeviceRecord::kSize, error);
}

int CHostConf_Client::SendCall(uint16_t port, uint32_t packetIdKind, const char* host, int* error) {
    const std::string_view identifier = IdentifierOf(packetIdKind);
    if (identifier.empty()) {
        return 0;
    }
    return SendPacket(host, port, kCommandCall, identifier, nullptr, 0, error);
}

void CHostConf_Client::StoreRecord(const uint8_t* record, uint32_t, uint32_t recordKind) {
    if (record == nullptr || !IsRecordKind(recordKind)) {
        return;
    }
    int64_t replaced = -1;
    // A new appliance refused by a full table changes no serial and posts nothing. Otherwise
    // lastChange is set before Notify, so whoever handles the message finds it up to date.
    if (tables[recordKind - 1].Store(DeviceRecord(record), &replaced)) {
        lastChange = {lastChange.serial + 1, recordKind, replaced};
        Notify(1, 0);
    }
}

void CHostConf_Client::Notify(uintptr_t wParam, intptr_t lParam) {
    if (notificationWindow != nullptr && notificationMessage != 0) {
        notificationWindow->PostMessage(notificationMessage, wParam, lParam);
    }
}

void CHostConf_Client::Close() {
    StopWatching();
    ClearBacklog();
    if (traceStream != nullptr) {
        std::fflush(traceStream);
    }
    CHostConf::Close();
    notificationWindow = nullptr;
    notificationMessage = 0;
}

void CHostConf_Client::ClearBacklog() {
    backlog.clear();
    backlogBySender.clear();
}

void CHostConf_Client::Admit(const Datagram& datagram) {
    // A sender seen for the first time starts at 0. With the default limit of 16384, its datagrams
    // are dropped while 8192 of them are waiting.
    size_t& held = backlogBySender[datagram.sourceAddress];
    if (held >= backlogLimit / 2) {
        return;
    }
    ++held;
    Datagram& kept = backlog.emplace_back();
    std::copy_n(datagram.bytes.begin(), datagram.size, kept.bytes.begin());
    kept.size = datagram.size;
    kept.sourceAddress = datagram.sourceAddress;
}

void CHostConf_Client::ReadAhead() {
    readBatch.resize(kReadBatch);
    std::array<net::ReceivedDatagram, kReadBatch> slots;
    for (int i = 0; i < kReadBatch; ++i) {
        slots[i] = {readBatch[i].bytes.data(), static_cast<int>(readBatch[i].bytes.size()), 0, 0};
    }
    // A target that reports readiness once per receive would queue a report
    // for every datagram read ahead: once two were there, its reports are
    // held until the socket is drained.
    bool held = false;
    for (int read = 0; read < kReadAheadCap && Socket() != net::INVALID_SOCKET &&
                       backlog.size() < backlogLimit;) {
        if (!held && read >= kHoldAfter && notificationWindow != nullptr &&
            watchedSocket == Socket()) {
            notificationWindow->HoldReadiness(watchedSocket, true);
            held = true;
        }
        const int want =
            read < kHoldAfter
                ? 1
                : static_cast<int>(std::min<size_t>({kReadBatch, backlogLimit - backlog.size(),
                                                     static_cast<size_t>(kReadAheadCap - read)}));
        const int n = ReceiveBatch(slots.data(), want, nullptr);
        if (n <= 0) {
            break;
        }
        for (int i = 0; i < n; ++i) {
            // An over-long datagram is dropped.
            if (slots[i].size > 0) {
                readBatch[i].size = static_cast<uint32_t>(slots[i].size);
                readBatch[i].sourceAddress = slots[i].sourceAddress;
                Admit(readBatch[i]);
            }
        }
        read += n;
        if (n < want) {
            break;
        }
    }
    if (held && notificationWindow != nullptr && watchedSocket == Socket()) {
        notificationWindow->HoldReadiness(watchedSocket, false);
    }
}

void CHostConf_Client::PauseReadingAhead() {
    const auto end = std::chrono::steady_clock::now() + kSearchPause;
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        if (Socket() == net::INVALID_SOCKET) {
            std::this_thread::sleep_until(end);
            return;
        }
        // Rounded up, so that a remainder under a millisecond still waits instead of spinning with
        // a timeout of 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        if (WaitReadable(static_cast<int>(left.count()))) {
            // A backlog that already held datagrams has had its message posted, so only the change
            // from empty to filled needs one.
            const bool wasEmpty = backlog.empty();
            ReadAhead();
            // The socket is drained now, so its readiness will not report
            // these: the backlog announces itself.
            if (wasEmpty && !backlog.empty() && notificationWindow != nullptr) {
                notificationWindow->PostMessage(kSocketMessage, 0, 0);
            }
        }
    }
}

void CHostConf_Client::ReceiveOne() {
    if (Socket() == net::INVALID_SOCKET) {
        return;
    }
    // The system's buffer holds thousands of datagrams: looking again every
    // few dozen keeps it from overflowing without a failed read per datagram.
    if (backlog.empty() || ++handledSinceReadAhead >= kReadAheadInterval) {
        handledSinceReadAhead = 0;
        ReadAhead();
    }
    if (backlog.empty()) {
        return;
    }
    Datagram& datagram = backlog.front();
    // `datagram` refers to the front of the backlog, so it must stay there until the record is
    // stored and the sender's count is lowered; pop_front ends its life.
    const ReceivedPacket packet = RecognisePacket(datagram.bytes.data(), datagram.size);
    if (packet.packetIdKind != 0) {
        if (traceStream != nullptr) {
            std::fputs("OnReceive get tergetpacket\n", traceStream);
        }
        if (packet.command == kCommandReply) {
            StoreRecord(packet.record, packet.packetIdKind, packet.recordKind);
        }
    }
    // The lookup succeeds because Admit counted every datagram it queued. Erasing a count of 0
    // limits the map to senders with datagrams waiting.
    const auto sender = backlogBySender.find(datagram.sourceAddress);
    if (--sender->second == 0) {
        backlogBySender.erase(sender);
    }
    backlog.pop_front();
    if (backlog.empty()) {
        // Trace lines of a burst go out together, once it has been read.
        if (traceStream != nullptr) {
            std::fflush(traceStream);
        }
    } else if (notificationWindow != nullptr) {
        // One message per remaining datagram, instead of a loop here, lets the window handle other
        // messages in between.
        notificationWindow->PostMessage(kSocketMessage, 0, 0);
    }
}

OrderedDeviceTable& CHostConf_Client::Table(uint32_t recordKind) {
    assert(IsRecordKind(recordKind));
    return tables[recordKind - 1];
}

const OrderedDeviceTable& CHostConf_Client::Table(uint32_t recordKind) const {
    assert(IsRecordKind(recordKind));
    return tables[recordKind - 1];
}

}  // namespace norvane::protocol
