#pragma once

#include <QSettings>

#include "platform/profile_store.h"

namespace norvane::platform {

// The current user's profile through QSettings: organisation "TORVEX",
// application = the executable's name.
class Profile : public ProfileStore {
public:
    Profile();

    std::optional<std::vector<uint8_t>> GetBinary(const std::string& section,
                                                  const std::string& name) const override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override;
    std::optional<int> GetInt(const std::string& section, const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;

private:
    QSettings settings;
};

}  // namespace norvane::platform
