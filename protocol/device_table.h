#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "protocol/device_record.h"

namespace norvane::protocol {

// One device table: at most one entry per key (the record's TableKey for the
// table's RecordKind), in the order the entries were stored. An entry is
// found by its key through an index, not by a walk, so a flood of distinct
// appliances costs the same per reply however long the table is.
class DeviceTable {
public:
    // A LAN has far fewer appliances; the bound keeps memory bounded however
    // long a flood of made-up ones lasts.
    static constexpr size_t kLimit = 65536;

    explicit DeviceTable(uint32_t recordKind) : recordKind(recordKind) {}

    // The entry with the record's key, if any, leaves its place (the entries
    // after it close up) and a copy goes at the end. A new key when the table
    // holds kLimit entries is dropped: false, nothing changes. The place the
    // replaced entry had goes to `replacedIndex` when given, -1 for a new key.
    bool Store(const DeviceRecord& record, int64_t* replacedIndex = nullptr);
    void Clear();

    // In order. Callers may edit entries in place, except their key bytes.
    std::vector<DeviceRecord>& Entries() { return entries; }
    const std::vector<DeviceRecord>& Entries() const { return entries; }

private:
    struct KeyHash {
        size_t operator()(uint64_t key) const;
    };

    uint32_t recordKind;
    std::vector<DeviceRecord> entries;
    // One stamp per entry, ascending: the order in which they were stored.
    std::vector<uint64_t> stamps;
    // Key (the six bytes as a number) to the stamp of its entry.
    std::unordered_map<uint64_t, uint64_t, KeyHash> stampOfKey;
    uint64_t nextStamp = 0;
};

}  // namespace norvane::protocol
