#include "platform/qt/profile.h"

#include <QByteArray>
#include <QCoreApplication>

namespace norvane::platform {

namespace {

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

// The application name is read once, here; changing it later does not move this object's values.
Profile::Profile()
    : settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TORVEX"),
               QCoreApplication::applicationName()) {}

std::optional<std::vector<uint8_t>> Profile::GetBinary(const std::string& section,
                                                       const std::string& name) const {
    const QVariant value = settings.value(Key(section, name));
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void Profile::WriteBinary(const std::string& section, const std::string& name,
                          const std::vector<uint8_t>& value) {
    settings.setValue(Key(section, name), QByteArray(reinterpret_cast<const char*>(value.data()),
                                                     static_cast<qsizetype>(value.size())));
}

std::optional<int> Profile::GetInt(const std::string& section, const std::string& name) const {
    const QVariant value = settings.value(Key(section, name));
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return number;
}

void Profile::WriteInt(const std::string& section, const std::string& name, int value) {
    settings.setValue(Key(section, name), value);
}

}  // namespace norvane::platform
