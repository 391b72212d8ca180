#include "protocol/device_table.h"

#include <algorithm>

namespace norvane::protocol {

namespace {

uint64_t KeyNumber(const MacAddress& mac) {
    uint64_t key = 0;
    for (uint8_t byte : mac) {
        key = key << 8 | byte;
    }
    return key;
}

}  // namespace

// Hardware addresses share their leading bytes; mix them so that every bit
// decides the bucket.
size_t DeviceTable::KeyHash::operator()(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

bool DeviceTable::Store(const DeviceRecord& record, int64_t* replacedIndex) {
    const uint64_t key = KeyNumber(record.TableKey(recordKind));
    const auto known = stampOfKey.find(key);
    int64_t replaced = -1;
    if (known != stampOfKey.end()) {
        // With stamps {0, 1, 2}, a repeat of the second key finds stamp 1 at index 1 and leaves
        // {0, 2, 3}.
        const auto at = std::lower_bound(stamps.begin(), stamps.end(), known->second);
        replaced = at - stamps.begin();
        entries.erase(entries.begin() + replaced);
        stamps.erase(at);
        known->second = nextStamp;
    } else if (entries.size() >= kLimit) {
        // Only a new key is refused; a full table still replaces known ones.
        return false;
    } else {
        stampOfKey.emplace(key, nextStamp);
    }
    entries.push_back(record);
    stamps.push_back(nextStamp++);
    if (replacedIndex != nullptr) {
        *replacedIndex = replaced;
    }
    return true;
}

// A flood leaves its memory behind otherwise.
void DeviceTable::Clear() {
    entries = {};
    stamps = {};
    stampOfKey = {};
}

bool OrderedDeviceTable::Store(const DeviceRecord& record, int64_t* replacedIndex) {
    if (tree.empty()) {
        tree.assign(kStampSpace + 1, 0);
        slotOfStamp.assign(kStampSpace, kNoSlot);
    }
    const uint64_t key = KeyNumber(record.TableKey(recordKind));
    const auto known = slotOfKey.find(key);
    int64_t replaced = -1;
    uint32_t slot = 0;
    if (known != slotOfKey.end()) {
        slot = known->second;
        const uint64_t old = stampOfSlot[slot];
        replaced = static_cast<int64_t>(Before(old));
        Count(old, -1);
        slotOfStamp[old] = kNoSlot;
        records[slot] = record;
    } else if (records.size() >= DeviceTable::kLimit) {
        return false;
    } else {
        slot = static_cast<uint32_t>(records.size());
        records.push_back(record);
        stampOfSlot.push_back(0);
        slotOfKey.emplace(key, slot);
    }
    Stamp(slot);
    if (replacedIndex != nullptr) {
        *replacedIndex = replaced;
    }
    return true;
}

void OrderedDeviceTable::Clear() {
    records = {};
    stampOfSlot = {};
    slotOfStamp = {};
    tree = {};
    slotOfKey = {};
    nextStamp = 0;
}

DeviceRecord& OrderedDeviceTable::At(size_t position) {
    return records[slotOfStamp[StampAt(position)]];
}

const DeviceRecord& OrderedDeviceTable::At(size_t position) const {
    return records[slotOfStamp[StampAt(position)]];
}

const DeviceRecord& OrderedDeviceTable::Back() const {
    // The last stamp given is always live: it went to the last store.
    return records[slotOfStamp[nextStamp - 1]];
}

void OrderedDeviceTable::Stamp(uint32_t slot) {
    if (nextStamp == kStampSpace) {
        Renumber();
    }
    const uint64_t stamp = nextStamp++;
    slotOfStamp[stamp] = slot;
    stampOfSlot[slot] = stamp;
    Count(stamp, 1);
}

void OrderedDeviceTable::Count(uint64_t stamp, int delta) {
    for (uint64_t i = stamp + 1; i <= kStampSpace; i += i & (~i + 1)) {
        tree[i] += delta;
    }
}

size_t OrderedDeviceTable::Before(uint64_t stamp) const {
    int64_t sum = 0;
    for (uint64_t i = stamp; i > 0; i -= i & (~i + 1)) {
        sum += tree[i];
    }
    return static_cast<size_t>(sum);
}

uint64_t OrderedDeviceTable::StampAt(size_t position) const {
    // The smallest stamp with position + 1 live stamps up to it.
    uint64_t at = 0;
    auto left = static_cast<int64_t>(position) + 1;
    for (uint64_t step = kStampSpace; step > 0; step >>= 1) {
        if (at + step <= kStampSpace && tree[at + step] < left) {
            at += step;
            left -= tree[at];
        }
    }
    return at;
}

// The live entries are stamped 0, 1, ... in their order again.
void OrderedDeviceTable::Renumber() {
    std::vector<uint32_t> order;
    order.reserve(records.size());
    ForEach([&](const DeviceRecord& entry) {
        order.push_back(static_cast<uint32_t>(&entry - records.data()));
    });
    std::fill(slotOfStamp.begin(), slotOfStamp.end(), kNoSlot);
    std::fill(tree.begin(), tree.end(), 0);
    for (uint64_t stamp = 0; stamp < order.size(); ++stamp) {
        slotOfStamp[stamp] = order[stamp];
        stampOfSlot[order[stamp]] = stamp;
        tree[stamp + 1] = 1;
    }
    // Each node of a Fenwick tree sums its range: built in one pass.
    for (uint64_t i = 1; i <= kStampSpace; ++i) {
        const uint64_t parent = i + (i & (~i + 1));
        if (parent <= kStampSpace) {
            tree[parent] += tree[i];
        }
    }
    nextStamp = order.size();
}

}  // namespace norvane::protocol
