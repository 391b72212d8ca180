// The ordered device table against the plain one: the same positions and
// the same order after any stores.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/device_table.h"

namespace norvane::protocol {
namespace {

DeviceRecord WithKey(uint32_t kind, uint32_t key, uint8_t content) {
    DeviceRecord record;
    record.MutableImage()[0] = content;
    const size_t at = kind == kRecordTorvexDisks ? 252 : 32;
    for (int i = 0; i < 4; ++i) {
        record.MutableImage()[at + 2 + static_cast<size_t>(i)] =
            static_cast<uint8_t>(key >> (8 * i));
    }
    return record;
}

void ExpectSame(const DeviceTable& plain, const OrderedDeviceTable& ordered) {
    const std::vector<DeviceRecord>& entries = plain.Entries();
    ASSERT_EQ(ordered.Size(), entries.size());
    if (!entries.empty()) {
        EXPECT_EQ(ordered.Back(), entries.back());
    }
    size_t i = 0;
    ordered.ForEach([&](const DeviceRecord& entry) {
        ASSERT_LT(i, entries.size());
        EXPECT_EQ(entry, entries[i]) << i;
        EXPECT_EQ(ordered.At(i), entries[i]) << i;
        ++i;
    });
    EXPECT_EQ(i, entries.size());
}

TEST(OrderedDeviceTableTest, KeepsThePlainTablesPositionsAndOrder) {
    const struct {
        uint32_t kind;
        uint32_t keys;  // distinct keys the stores pick from
        int stores;
    } cases[] = {
        {kRecordQuintor, 1, 50},
        {kRecordQuintor, 7, 300},
        {kRecordTorvexDisks, 40, 2000},
        {kRecordTorvexArrays, 500, 3000},
    };
    std::mt19937 random(19);
    for (const auto& c : cases) {
        DeviceTable plain(c.kind);
        OrderedDeviceTable ordered(c.kind);
        for (int n = 0; n < c.stores; ++n) {
            const DeviceRecord record = WithKey(c.kind, random() % c.keys, static_cast<uint8_t>(n));
            int64_t plainIndex = -2;
            int64_t orderedIndex = -2;
            ASSERT_TRUE(plain.Store(record, &plainIndex));
            ASSERT_TRUE(ordered.Store(record, &orderedIndex));
            ASSERT_EQ(orderedIndex, plainIndex) << c.keys << " keys, store " << n;
        }
        ExpectSame(plain, ordered);
        ordered.Clear();
        EXPECT_TRUE(ordered.Empty());
    }
}

uint32_t KeyOf(const DeviceRecord& record) {
    const MacAddress key = record.TableKey(kRecordQuintor);
    return key[2] | key[3] << 8 | key[4] << 16 | uint32_t{key[5]} << 24;
}

TEST(OrderedDeviceTableTest, ManyReannouncementsOfAFullTableKeepTheOrderAndTheBound) {
    constexpr uint32_t kKeys = DeviceTable::kLimit;
    OrderedDeviceTable ordered(kRecordQuintor);
    // The store after which each key was last stored.
    std::vector<uint32_t> lastStore(kKeys);
    uint32_t stores = 0;
    for (uint32_t key = 0; key < kKeys; ++key) {
        ASSERT_TRUE(ordered.Store(WithKey(kRecordQuintor, key, 1)));
        lastStore[key] = stores++;
    }
    // A new key in a full table is dropped.
    EXPECT_FALSE(ordered.Store(WithKey(kRecordQuintor, kKeys, 1)));
    // More stores than stamps, so that they are given out anew on the way;
    // the oldest entry, the newest and any other are stored again.
    std::mt19937 random(7);
    for (uint32_t n = 0; n < 3 * kKeys; ++n) {
        const uint32_t key = n % 3 == 0   ? KeyOf(ordered.At(0))
                             : n % 3 == 1 ? KeyOf(ordered.Back())
                                          : random() % kKeys;
        int64_t replaced = -2;
        ASSERT_TRUE(
            ordered.Store(WithKey(kRecordQuintor, key, static_cast<uint8_t>(n)), &replaced));
        if (n % 3 != 2) {
            ASSERT_EQ(replaced, n % 3 == 0 ? 0 : int64_t{kKeys} - 1) << n;
        }
        lastStore[key] = stores++;
    }
    ASSERT_EQ(ordered.Size(), kKeys);
    size_t position = 0;
    uint32_t previous = 0;
    ordered.ForEach([&](const DeviceRecord& entry) {
        const uint32_t key = KeyOf(entry);
        ASSERT_LT(key, kKeys);
        if (position > 0) {
            EXPECT_GT(lastStore[key], previous) << position;
        }
        if (position % 997 == 0) {
            EXPECT_EQ(ordered.At(position), entry) << position;
        }
        previous = lastStore[key];
        ++position;
    });
    EXPECT_EQ(position, size_t{kKeys});
}

}  // namespace
}  // namespace norvane::protocol
