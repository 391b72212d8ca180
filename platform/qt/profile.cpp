/*
 * Keeps the user's values in QSettings, in the platform's native store. Section and name are
 * joined into one key, and the readers return nullopt instead of a default, which leaves the
 * fallback to the caller.
 */
#include "platform/qt/profile.h"

#include <QCoreApplication>

namespace norvane::platform {

namespace {

QString Key(const QString& section, const QString& name) {
    return section + QLatin1Char('/') + name;
}

}  // namespace

// The application name is read once, here; changing it later does not move this object's values.
Profile::Profile()
    : settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TORVEX"),
               QCoreApplication::applicationName()) {}

std::optional<QByteArray> Profile::GetBinary(const QString& section, const QString& name) const {
    const QVariant value = settings.value(Key(section, name));
    // The type must match exactly: a stored text "12" gives nothing here, while GetInt converts it
    // to 12.
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toByteArray();
}

void Profile::WriteBinary(const QString& section, const QString& name, const QByteArray& value) {
    settings.setValue(Key(section, name), value);
}

std::optional<int> Profile::GetInt(const QString& section, const QString& name) const {
    const QVariant value = settings.value(Key(section, name));
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return number;
}

void Profile::WriteInt(const QString& section, const QString& name, int value) {
    settings.setValue(Key(section, name), value);
}

}  // namespace norvane::platform
