#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/ws2_base.h"
#include "platform/message_target.h"
#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/list_row_ref.h"

namespace norvane::protocol {

// A socket that can send one packet of the protocol.
class CHostConf : public net::CWS2Base {
public:
    int SendPacket(const char* host, uint16_t port, uint32_t command, std::string_view identifier,
                   const uint8_t* payload, uint32_t n, int* error);
    virtual void Close();
};

// What the last change did to a client's device tables, so that a list can
// follow them entry by entry: Open empties every table; a stored reply takes
// out the entry it replaces, if any, and adds its record at its table's end.
struct TableChange {
    // Counts the changes since the client was made.
    uint64_t serial = 0;
    // The table of a stored reply; 0 when Open emptied the tables.
    uint32_t recordKind = 0;
    // The position of the replaced entry, or -1 for a new appliance.
    int64_t replacedIndex = -1;
};

// The tool's discovery endpoint with its three device tables.
class CHostConf_Client : public CHostConf {
public:
    static constexpr uint32_t kSocketMessage = 1125;
    static constexpr int kReceiveBufferRequest = 4 * 1024 * 1024;
    // Datagrams read ahead at most (about 16 MB), of which one sender may
    // hold half: a host that floods the search with replies cannot crowd out
    // the appliances that answer after it.
    static constexpr size_t kBacklogLimit = 16384;
    // Datagrams handled from the backlog between two looks at the socket.
    static constexpr int kReadAheadInterval = 16;
    // Datagrams one look reads at most, so that a sender faster than the
    // reader cannot hold the loop in that look.
    static constexpr int kReadAheadCap = 2048;

    CHostConf_Client() = default;
    ~CHostConf_Client() override;

    // Without a window the socket is not watched: the caller reads by itself
    // (ReceiveOne never waits for a datagram).
    int Open(platform::MessageTarget* window, uint32_t message, uint16_t localPort, int* error);
    int Search(uint16_t port, const char* host, int* error);
    int SendSetAddress(uint16_t port, const ListRowRef* ref, const DeviceRecord& record,
                       const char* host, int* error);
    int SendCall(uint16_t port, uint32_t packetIdKind, const char* host, int* error);
    void StoreRecord(const uint8_t* record, uint32_t packetIdKind, uint32_t recordKind);
    void Notify(uintptr_t wParam, intptr_t lParam);
    void Close() override;

    // The receive step of the window's handler of the socket message: takes
    // one datagram and stores a reply's record, reading ahead into a backlog
    // as the burst contract of platform/message_target.h has it.
    void ReceiveOne();

    // Tables 1, 2 and 3 by RecordKind, each of at most DeviceTable::kLimit
    // appliances. The window's rebuild writes byte 15 of each name in place.
    OrderedDeviceTable& Table(uint32_t recordKind);
    const OrderedDeviceTable& Table(uint32_t recordKind) const;
    const TableChange& LastChange() const { return lastChange; }

    // Where the trace line of each recognised packet goes (standard output
    // unless a tool moves it; nullptr: nowhere).
    void SetTraceStream(std::FILE* stream) { traceStream = stream; }
    // The receive buffer size Open asks for (benchmarks emulate other caps).
    void SetReceiveBufferRequest(int bytes) { receiveBufferRequest = bytes; }
    // The bound of the read-ahead backlog (tests try small ones).
    void SetBacklogLimit(size_t datagrams) { backlogLimit = datagrams; }

private:
    struct Datagram {
        std::array<uint8_t, 1024> bytes;
        uint32_t size;
        uint32_t sourceAddress;
    };
    static constexpr int kReadBatch = 64;
    // Datagrams read one at a time before the target's reports are held.
    static constexpr int kHoldAfter = 2;

    void AskReceiveBuffer();
    void StopWatching();
    void ReadAhead();
    // Keeps a datagram read ahead unless its sender holds its share already.
    void Admit(const Datagram& datagram);
    void ClearBacklog();
    // The pause between the two search packets, reading ahead meanwhile.
    void PauseReadingAhead();

    OrderedDeviceTable tables[3] = {OrderedDeviceTable(kRecordQuintor),
                                    OrderedDeviceTable(kRecordTorvexDisks),
                                    OrderedDeviceTable(kRecordTorvexArrays)};
    uint32_t notificationMessage = 0;
    platform::MessageTarget* notificationWindow = nullptr;
    int watchedSocket = net::INVALID_SOCKET;
    std::FILE* traceStream = stdout;
    int receiveBufferRequest = kReceiveBufferRequest;
    std::deque<Datagram> backlog;
    size_t backlogLimit = kBacklogLimit;
    // Backlog entries by sender address.
    std::unordered_map<uint32_t, size_t> backlogBySender;
    // Where a look at the socket reads to, before Admit.
    std::vector<Datagram> readBatch;
    int handledSinceReadAhead = 0;
    TableChange lastChange;
};

}  // namespace norvane::protocol
