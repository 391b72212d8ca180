/*
 * Decides what the simulated devices do with one datagram, without touching a socket: sends,
 * interface changes and output lines are only collected in an Outcome for the caller to carry out.
 * Respond first finds the packet family by its identifier, then acts by command. A search goes to
 * AnswerSearch for each device of that family, a set-address request to ApplySetAddress for each
 * one that shares a hardware address with it, and a call only yields an output line. Set-address
 * changes the device records in place, so later searches report the new address.
 */
#include "tools/nas_sim/sim_responder.h"

#include <algorithm>
#include <unordered_map>

#include "protocol/host_conf_packet.h"

namespace norvane::nas_sim {

using protocol::AddressBlock;
using protocol::Block;
using protocol::DeviceRecord;

namespace {

constexpr uint32_t kBroadcast = 0xFFFFFFFFu;
constexpr uint32_t kOversize = 1100;
constexpr std::string_view kForeignIdentifier = "Foreign Default Packet ID";

// A record that must never show up in a list: its own name and keys.
DeviceRecord Decoy(const DeviceRecord& record) {
    // Starting from the real record keeps the decoy plausible in every other field.
    DeviceRecord decoy = record;
    decoy.SetRawText(protocol::kHostName, "DECOY");
    for (Block b :
         {Block::Primary, Block::Adapter0, Block::Adapter1, Block::Adapter2, Block::Adapter3}) {
        AddressBlock block = decoy.GetBlock(b);
        // Flipping all bits of the last byte guarantees a different hardware address: one ending
        // in 1A ends in E5. An all-zero one becomes non-zero.
        block.macAddress[5] ^= 0xFF;
        decoy.SetBlock(b, block);
    }
    return decoy;
}

std::vector<uint8_t> ExtraBytes(Extra extra, uint32_t packetIdKind, const DeviceRecord& record) {
    const DeviceRecord decoy = Decoy(record);
    const uint8_t* image = decoy.Image().data();
    switch (extra) {
        case Extra::Garbage:
            return std::vector<uint8_t>(64, 0xA5);
        case Extra::Short:
            // The length passed is one less than the record, so the packet is well formed up to
            // its missing last byte.
            return protocol::BuildPacket(protocol::IdentifierOf(packetIdKind),
                                         protocol::kCommandReply, image, protocol::kRecordSize - 1);
        case Extra::Foreign:
            return protocol::BuildPacket(kForeignIdentifier, protocol::kCommandReply, image,
                                         protocol::kRecordSize);
        case Extra::Oversize: {
            std::vector<uint8_t> bytes =
                protocol::BuildPacket(protocol::IdentifierOf(packetIdKind), protocol::kCommandReply,
                                      image, protocol::kRecordSize);
            // The padding is zero bytes after a complete reply, so only the length of the datagram
            // sets it apart.
            bytes.resize(kOversize, 0);
            return bytes;
        }
        case Extra::WrongCommand:
            return protocol::BuildPacket(protocol::IdentifierOf(packetIdKind),
                                         protocol::kCommandSetAddress, image,
                                         protocol::kRecordSize);
    }
    return {};
}

bool OnNetworkOf(const SimDevice& device, uint32_t address) {
    for (const AddressBlock& block : device.Blocks()) {
        if (block.address != 0 &&
            (block.address & block.subnetMask) == (address & block.subnetMask)) {
            return true;
        }
    }
    return false;
}

// Any block of the request may match any block of the device, so a request that carries an
// adapter's hardware address under Primary still finds it.
bool SharesMac(const SimDevice& device, const DeviceRecord& request) {
    for (const AddressBlock& mine : device.Blocks()) {
        // Unset hardware addresses are all zero; comparing them would make unrelated devices match
        // on their empty blocks.
        if (mine.macAddress == protocol::MacAddress{}) {
            continue;
        }
        for (Block b :
             {Block::Primary, Block::Adapter0, Block::Adapter1, Block::Adapter2, Block::Adapter3}) {
            if (request.GetBlock(b).macAddress == mine.macAddress) {
                return true;
            }
        }
    }
    return false;
}

std::string Name(const SimDevice& device) {
    return device.record.Text(protocol::kHostName);
}

using AddressMap = std::unordered_map<uint32_t, int>;  // address -> ifindex

void AnswerSearch(const SimDevice& device, const Incoming& in, const AddressMap& held,
                  const std::vector<Extra>& extras, Outcome& out) {
    // A device answers on the interface that holds one of its addresses; one
    // whose addresses no interface holds answers on every interface.
    bool heldAnywhere = false;
    uint32_t source = 0;
    for (const AddressBlock& block : device.Blocks()) {
        const auto it = held.find(block.address);
        if (block.address == 0 || it == held.end()) {
            continue;
        }
        heldAnywhere = true;
        // The first match is kept, and as Blocks lists the primary first, the primary address is
        // preferred as the source when the receiving interface holds several.
        if (it->second == in.ifindex && source == 0) {
            source = block.address;
        }
    }
    // The device lives on some other interface, so it stays silent here. When no interface holds
    // it, source stays 0 and the reply goes out with the system's choice.
    if (heldAnywhere && source == 0) {
        return;
    }
    Outgoing reply;
    // A requester outside all of the device's networks is answered by broadcast, on the interface
    // the search came in on.
    reply.destination = OnNetworkOf(device, in.source) ? in.source : kBroadcast;
    reply.port = in.sourcePort;
    reply.source = source;
    reply.ifindex = in.ifindex;
    reply.bytes = protocol::BuildReply(device.PacketIdKind(), device.record);
    out.datagrams.push_back(reply);
    for (Extra extra : extras) {
        // Only the bytes are replaced, so each extra takes the same route as the real reply before
        // it.
        reply.bytes = ExtraBytes(extra, device.PacketIdKind(), device.record);
        out.datagrams.push_back(reply);
    }
}

void ApplySetAddress(SimDevice& device, const DeviceRecord& request, const Incoming& in,
                     const AddressMap& held, Outcome& out) {
    const AddressBlock wanted = request.GetBlock(Block::Primary);
    AddressBlock primary = device.record.GetBlock(Block::Primary);
    // Saved before the record changes, because the adapter loop, the lookup in held and the
    // reported move all need the previous address.
    const uint32_t old = primary.address;
    primary.address = wanted.address;
    primary.subnetMask = wanted.subnetMask;
    primary.gateway = wanted.gateway;
    device.record.SetBlock(Block::Primary, primary);
    const uint32_t dhcp = request.flags() & protocol::FlagPrimaryDhcp;
    // Only the primary DHCP bit is taken from the request; the device's other flags stay as they
    // were.
    device.record.SetFlags((device.record.flags() & ~uint32_t{protocol::FlagPrimaryDhcp}) | dhcp);
    // An adapter that reported the old primary address is the same interface.
    for (Block b : {Block::Adapter0, Block::Adapter1, Block::Adapter2, Block::Adapter3}) {
        AddressBlock block = device.record.GetBlock(b);
        // Without the zero test, a device with no primary address would give the new address to
        // every empty adapter block. The gateway is changed in the primary block only.
        if (old != 0 && block.address == old) {
            block.address = wanted.address;
            block.subnetMask = wanted.subnetMask;
            device.record.SetBlock(b, block);
        }
    }
    const auto it = held.find(old);
    // An old address that no interface holds has no interface of its own, so the move names the
    // one the request came in on.
    out.moves.push_back(
        {it != held.end() ? it->second : in.ifindex, old, wanted.address, wanted.subnetMask});
    out.lines.push_back("set-address " + Name(device) + " " +
                        protocol::DottedAddress(wanted.address) + " " +
                        protocol::DottedAddress(wanted.subnetMask));
}

}  // namespace

Outcome Respond(std::vector<SimDevice>& devices, const Incoming& in,
                const std::vector<LocalAddress>& local, const std::vector<Extra>& extras) {
    Outcome out;
    // The packet works on a private copy, so the caller's const bytes stay untouched.
    std::vector<uint8_t> copy(in.bytes, in.bytes + in.n);
    protocol::CHostConfPacket packet(copy.data(), in.n);
    uint32_t packetIdKind = 0;
    for (uint32_t kind : {protocol::kPacketIdQuintor, protocol::kPacketIdTorvex}) {
        const std::string_view id = protocol::IdentifierOf(kind);
        if (packet.Parse(id.data(), static_cast<uint32_t>(id.size())) != 0) {
            packetIdKind = kind;
            break;
        }
    }
    if (packetIdKind == 0) {
        return out;
    }
    AddressMap held;
    for (const LocalAddress& a : local) {
        // emplace keeps the first entry, so an address listed on two interfaces counts for the
        // first one only.
        held.emplace(a.address, a.ifindex);
    }
    const uint32_t command = packet.GetCommand();
    if (command == protocol::kCommandSearch) {
        for (const SimDevice& device : devices) {
            if (device.PacketIdKind() == packetIdKind) {
                AnswerSearch(device, in, held, extras, out);
            }
        }
    } else if (command == protocol::kCommandSetAddress) {
        uint32_t recordKind = 0;
        const uint8_t* image = packet.GetRecord(packetIdKind, &recordKind);
        if (image == nullptr) {
            return out;
        }
        const DeviceRecord request(image);
        for (SimDevice& device : devices) {
            // The loop does not stop at the first match: every device of the family that shares a
            // hardware address is changed.
            if (device.PacketIdKind() == packetIdKind && SharesMac(device, request)) {
                ApplySetAddress(device, request, in, held, out);
            }
        }
    } else if (command == protocol::kCommandCall) {
        // Unlike the other commands, a call is not limited to devices of the packet's family; the
        // family goes into the line instead. Only an exact destination address counts, so a
        // broadcast call does not reach every device.
        for (const SimDevice& device : devices) {
            const std::vector<AddressBlock> blocks = device.Blocks();
            if (std::any_of(blocks.begin(), blocks.end(), [&](const AddressBlock& b) {
                    return b.address != 0 && b.address == in.destination;
                })) {
                out.lines.push_back("call " + Name(device) + " " + std::to_string(packetIdKind));
            }
        }
    }
    return out;
}

}  // namespace norvane::nas_sim
