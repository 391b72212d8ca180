#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "platform/profile_store.h"

namespace norvane::platform {

// The current user's profile through QSettings: organisation "TORVEX",
// application = the executable's name, an INI file in the user's
// configuration folder. A file QSettings could not read safely (no regular
// file, too large, holding a value QSettings would unpack without bound) is
// neither read nor written: the window starts with its defaults and the file
// stays as it is. A lock that is no file (QSettings would wait for it for
// ever) leaves the profile read-only.
class Profile : public ProfileStore {
public:
    Profile();
    // The profile at `path`.
    explicit Profile(const QString& path);

    std::optional<std::vector<uint8_t>> GetBinary(const std::string& section,
                                                  const std::string& name) const override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override;
    std::optional<int> GetInt(const std::string& section, const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;

    bool IsReadable() const { return settings != nullptr; }
    bool IsWritable() const { return writable; }

private:
    std::unique_ptr<QSettings> settings;
    bool writable = false;
};

}  // namespace norvane::platform
