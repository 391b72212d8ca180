#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <optional>

namespace norvane::platform {

// The current user's profile: organisation "TORVEX", application = the
// executable's name; values grouped in sections ("Main", "View").
class Profile {
public:
    Profile();

    // A binary value; nothing when it is missing or of another type.
    std::optional<QByteArray> GetBinary(const QString& section, const QString& name) const;
    void WriteBinary(const QString& section, const QString& name, const QByteArray& value);
    // An integer value; nothing when it is missing or not a number.
    std::optional<int> GetInt(const QString& section, const QString& name) const;
    void WriteInt(const QString& section, const QString& name, int value);

private:
    QSettings settings;
};

}  // namespace norvane::platform
