#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane::platform {

// The current user's profile store: organisation "TORVEX", application =
// the executable's name without extension (on Windows the registry key
// HKEY_CURRENT_USER\Software\TORVEX\<name>), values grouped in sections
// ("Main", "View"). Writes are kept at once.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // A binary value (REG_BINARY); nothing when it is missing or of another
    // type.
    virtual std::optional<std::vector<uint8_t>> GetBinary(const std::string& section,
                                                          const std::string& name) const = 0;
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             const std::vector<uint8_t>& value) = 0;
    // An integer value (REG_DWORD); nothing when it is missing or not a
    // number.
    virtual std::optional<int> GetInt(const std::string& section,
                                      const std::string& name) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
};

}  // namespace norvane::platform
