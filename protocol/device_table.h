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
// appliances costs the same per reply however long the table is. Its
// entries are contiguous: a replacement moves every entry after the one it
// replaces (OrderedDeviceTable does not).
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

    // Keys are the six bytes as a number.
    struct KeyHash {
        size_t operator()(uint64_t key) const;
    };

private:
    uint32_t recordKind;
    std::vector<DeviceRecord> entries;
    // One stamp per entry, ascending: the order in which they were stored.
    std::vector<uint64_t> stamps;
    // Key (the six bytes as a number) to the stamp of its entry.
    std::unordered_map<uint64_t, uint64_t, KeyHash> stampOfKey;
    uint64_t nextStamp = 0;
};

// A device table whose replacement costs the same wherever the replaced
// entry stands: the records stay where they were stored (a replacement
// overwrites its record in place) and their order, the order in which they
// were last stored, is kept by stamps counted in a Fenwick tree. Positions
// are those of DeviceTable: an entry that is stored again moves to the end,
// the entries after it close up. Position lookups cost O(log n); a walk in
// order costs O(1) per entry.
class OrderedDeviceTable {
public:
    explicit OrderedDeviceTable(uint32_t recordKind) : recordKind(recordKind) {}

    // As DeviceTable::Store.
    bool Store(const DeviceRecord& record, int64_t* replacedIndex = nullptr);
    void Clear();

    size_t Size() const { return records.size(); }
    bool Empty() const { return records.empty(); }
    // The entry at `position` in order (< Size()).
    DeviceRecord& At(size_t position);
    const DeviceRecord& At(size_t position) const;
    // The entry stored last.
    const DeviceRecord& Back() const;
    // Every entry in order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (uint64_t stamp = 0; stamp < nextStamp; ++stamp) {
            if (slotOfStamp[stamp] != kNoSlot) {
                visit(records[slotOfStamp[stamp]]);
            }
        }
    }

private:
    static constexpr uint32_t kNoSlot = 0xFFFFFFFF;
    // Stamps per renumbering: after this many stores the live entries are
    // stamped 0, 1, ... again, so a store costs O(log n) on average.
    static constexpr uint64_t kStampSpace = 2 * DeviceTable::kLimit;

    void Stamp(uint32_t slot);
    void Count(uint64_t stamp, int delta);
    // Live entries with a stamp below `stamp`.
    size_t Before(uint64_t stamp) const;
    uint64_t StampAt(size_t position) const;
    void Renumber();

    uint32_t recordKind;
    // By slot, in the order first stored; a key never leaves its slot.
    std::vector<DeviceRecord> records;
    std::vector<uint64_t> stampOfSlot;
    std::vector<uint32_t> slotOfStamp;  // kNoSlot for a stamp that moved on
    std::vector<int32_t> tree;          // Fenwick tree over the stamps
    std::unordered_map<uint64_t, uint32_t, DeviceTable::KeyHash> slotOfKey;
    uint64_t nextStamp = 0;
};

}  // namespace norvane::protocol
