/*
 * Repeats a network search at a fixed interval and turns the replies into JSON lines for
 * appliances that appear, change or go. RunWatch owns the loop: each reply goes to Seen during a
 * search, and SearchEnded must follow once per completed search, because it counts misses and
 * clears the seen marks for the next one. Both methods send their lines through Report to the emit
 * callback. A signal flag and a write-failure flag end the loop between or during searches.
 */
#include "tools/norvane_find/watch_mode.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/device_rows.h"
#include "protocol/device_table.h"
#include "tools/norvane_find/device_fields.h"
#include "tools/norvane_find/finder_endpoint.h"

namespace norvane::find {

namespace {

uint64_t KeyOf(const protocol::DeviceRecord& record, uint32_t recordKind) {
    // The kind ends up above the address bytes: kind 2 with bytes 0x0a, 0x0b gives 0x020a0b. It
    // stays in the 64 bits for keys of up to seven bytes.
    uint64_t key = recordKind;
    for (const uint8_t byte : record.TableKey(recordKind)) {
        key = key << 8 | byte;
    }
    return key;
}

// The second argument is fixed, so the ref depends on the kind alone.
protocol::ListRowRef RefOf(uint32_t recordKind) {
    return app::RowRefOf(recordKind, 0);
}

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

}  // namespace

ApplianceWatch::ApplianceWatch(int missingAfter, Emit emit)
    : missingAfter(missingAfter), emit(std::move(emit)) {}

void ApplianceWatch::Report(const char* event, const Known& entry, const net::CNetInfo& netInfo,
                            const std::string& time) const {
    // The ordered type keeps insertion order, which puts event and time ahead of the device keys.
    nlohmann::ordered_json line = {{"event", event}, {"time", time}};
    line.update(DeviceObject(entry.record, RefOf(entry.recordKind), netInfo));
    emit(JsonText(line));
}

void ApplianceWatch::Seen(const protocol::DeviceRecord& stored, uint32_t recordKind,
                          const net::CNetInfo& netInfo, const std::string& time) {
    protocol::DeviceRecord record = stored;
    // As the list shows the name.
    record.MutableImage()[15] = 0;
    const uint64_t key = KeyOf(record, recordKind);
    const auto found = known.find(key);
    if (found == known.end()) {
        // Kinds count from 1, the array from 0.
        size_t& count = knownPerKind[recordKind - 1];
        // A full kind drops the newcomer without an event; a later reply can still add it once an
        // entry has gone.
        if (count >= protocol::DeviceTable::kLimit) {
            return;
        }
        ++count;
        // Starts as seen, so the end of this same search does not count as a miss.
        const Known& entry = known[key] = {record, recordKind, 0, true};
        Report("appeared", entry, netInfo, time);
        return;
    }
    Known& entry = found->second;
    // Must come before the equality return, or an unchanged appliance would be counted as missed.
    entry.seen = true;
    if (entry.record == record) {
        return;
    }
    // Bytes that no field shows may differ without a change to report.
    const protocol::ListRowRef ref = RefOf(recordKind);
    // Both sides use the same ref and netInfo, so only the records can make the texts differ.
    const bool changed = JsonText(DeviceObject(entry.record, ref, netInfo)) !=
                         JsonText(DeviceObject(record, ref, netInfo));
    entry.record = record;
    if (changed) {
        Report("changed", entry, netInfo, time);
    }
}

void ApplianceWatch::SearchEnded(const net::CNetInfo& netInfo, const std::string& time) {
    for (auto it = known.begin(); it != known.end();) {
        Known& entry = it->second;
        if (entry.seen) {
            entry.seen = false;
            entry.missed = 0;
        } else if (++entry.missed >= missingAfter) {
            // Report reads the entry, so it has to run before the erase.
            Report("gone", entry, netInfo, time);
            --knownPerKind[entry.recordKind - 1];
            it = known.erase(it);
            continue;
        }
        ++it;
    }
}

std::string UtcTimeText() {
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> clock(now - day);
    char text[32];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

int RunWatch(const FindOptions& options) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const auto stop = [] { return interrupted != 0; };
    bool writeFailed = false;
    // A line as soon as it happens, also into a pipe (`| tee log`).
    ApplianceWatch watch(options.missingAfter, [&](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        // Flushing gets past the buffering of a pipe. Once set, the flag stays set.
        writeFailed = writeFailed || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    });
    FinderEndpoint endpoint(options.trace);
    while (!stop() && !writeFailed) {
        // Taken before the search, so the time spent opening and sending counts towards the
        // interval.
        const auto next = FinderEndpoint::After(options.interval);
        const net::CNetInfo netInfo(1);
        // A search that cannot be sent says nothing of who answers: it is
        // reported and tried again at the next interval.
        if (!endpoint.Open() || !endpoint.Search()) {
            // Waits out the interval without reaching SearchEnded, so nobody is charged a miss.
            endpoint.ReadUntil(next, {}, stop);
            continue;
        }
        endpoint.ReadUntil(
            next,
            [&] {
                const protocol::TableChange& change = endpoint.client.LastChange();
                watch.Seen(endpoint.client.Table(change.recordKind).back(), change.recordKind,
                           netInfo, UtcTimeText());
            },
            [&] { return stop() || writeFailed; });
        // A search cut short did not give everyone the time to answer.
        if (!stop() && !writeFailed) {
            watch.SearchEnded(netInfo, UtcTimeText());
        }
    }
    endpoint.client.Close();
    // A failed write decides the exit status even if a signal arrived too.
    if (writeFailed) {
        std::fputs("norvane-find: cannot write the output\n", stderr);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace norvane::find
