/*
 * Keeps records in the order they were stored, one per hardware address. Store maps the key to a
 * stamp, finds that stamp by binary search in the ascending `stamps`, and uses its position to
 * erase the same slot of `entries`. The two vectors and the map must change together.
 */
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

}  // namespace norvane::protocol
