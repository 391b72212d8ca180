#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile_store.h"

namespace norvane::platform::win32 {

// The profile store in the registry, under HKEY_CURRENT_USER:
// Software\TORVEX\<application>\<section>, binary values as REG_BINARY and integers as
// REG_DWORD. Keys are made when a value is first written.
class RegistryProfile : public ProfileStore {
public:
    // The application's name: the executable's file name without extension.
    RegistryProfile();
    explicit RegistryProfile(std::string application);

    std::optional<std::vector<uint8_t>> GetBinary(const std::string& section,
                                                  const std::string& name) const override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override;
    std::optional<int> GetInt(const std::string& section, const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;

    // The key of a section, below HKEY_CURRENT_USER.
    std::wstring SectionKey(const std::string& section) const;

private:
    std::string application;
};

// The executable's file name without folder and extension ("Norvane").
std::string ExecutableName();

}  // namespace norvane::platform::win32
