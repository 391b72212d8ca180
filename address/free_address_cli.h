#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "address/echo_prober.h"

namespace norvane::address {

// "10.1.2.3/255.255.255.0" or "10.1.2.3/24" into host-order values. False on
// text that is not an address and a mask, and for a mask whose one bits are
// not contiguous from the top. Which values may be searched or sent (not
// 0.0.0.0, nor the mask 0.0.0.0) is for address/address_refusal.h to say.
bool ParseAddressAndMask(std::string_view text, uint32_t* address, uint32_t* mask);
// "10.1.2.3" (four decimal octets) into a host-order value.
bool ParseDottedAddress(std::string_view text, uint32_t* value);

// How a search without a window ended.
struct AddressSearchOutcome {
    enum Status { kRan, kNotStarted, kProbeDenied } status = kRan;
    uint32_t found = 0;  // 0: nothing free, or not confirmed free
};

// The search of RunAddressSearch, its candidates to `progress` when given.
AddressSearchOutcome SearchAddress(int mode, uint32_t address, uint32_t mask, int attempts,
                                   int timeoutMs, std::FILE* progress,
                                   std::shared_ptr<EchoProber> prober);
// Says why a search did not run, to `stream`.
void ReportSearchFailure(const AddressSearchOutcome& outcome, std::FILE* stream);

// The free address search of the address dialog, without a window: mode 1
// looks for a free address in the network of address/mask, mode 2 checks
// the address. Each candidate goes to `progress` as its probing begins, one
// dotted address a line; then `out` gets "free A.B.C.D/M.M.M.M" or "none".
// Returns 0 when the search ran, non-zero (with a message to `progress`)
// when echo requests cannot be sent.
int RunAddressSearch(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                     std::FILE* out, std::FILE* progress);
// The same with the echo requests of `prober`.
int RunAddressSearch(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                     std::FILE* out, std::FILE* progress, std::shared_ptr<EchoProber> prober);

}  // namespace norvane::address
