#pragma once

namespace norvane::lab {

// A host on 10.1.0.0/24 whose first free-address candidate, 10.1.0.128, is
// taken by another host; "watch" can listen to what the host sends; the
// appliances sit on 192.168.50.0/24, which the host does not have.
inline constexpr const char* kFarLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface taken eth0 a 10.1.0.128/24
iface watch eth0 a 10.1.0.250/24
iface s1 eth0 a 192.168.50.11/24 192.168.50.12/24 192.168.50.13/24
)";

// One appliance of each kind. Hardware addresses follow the addresses
// (FAR-ONE is 02:00:c0:a8:32:0b); FAR-TWO is known by its first adapter's.
inline constexpr const char* kFarAppliances = R"({"devices":[
  {"kind":1,"name":"FAR-ONE","address":"192.168.50.11"},
  {"kind":2,"name":"FAR-TWO","address":"192.168.50.12","flags":["Adapters12"],
   "adapters":[{"address":"192.168.50.12","mac":"00:90:fe:00:00:22"}]},
  {"kind":3,"name":"FAR-THREE","address":"192.168.50.13"}
]})";

}  // namespace norvane::lab
