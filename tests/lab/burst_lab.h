#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {

// A host and n simulated appliances from 10.1.1.1 on one /16, for bursts of
// replies to one search.
std::string BurstLan(int n);
// The nas-sim description of those n appliances, "NAS-1" upwards; all of
// kind 1, or kinds 1, 2, 3 in turn when mixedKinds.
std::string BurstDevices(int n, bool mixedKinds);
// 2 * perFamily appliances of both families on the "sims" node of a
// BurstLan, shared out over `senders` nas-sim processes: even ones of the
// first family (kind 1), odd ones of the second (kinds 2 and 3 in turn).
// Empty when one did not start.
std::vector<std::unique_ptr<LabProcess>> StartBurstSenders(const Lab& lab, int perFamily,
                                                           int senders);
// A counter of the Udp line of /proc/net/snmp in this thread's namespace;
// -1 when it is not there.
long UdpCounter(const std::string& name);

}  // namespace norvane::lab
