#include "platform/qt/profile.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace norvane::platform {

namespace {

// Far above what the window stores.
constexpr qint64 kMaxProfileBytes = 1 << 20;

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

QString UserProfilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TORVEX/") + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

// What may be done with the file at `path`.
enum class Use { kNone, kRead, kReadWrite };

Use UseOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat file {};
    const bool exists = stat(native.constData(), &file) == 0;
    if (exists && (!S_ISREG(file.st_mode) || file.st_size > kMaxProfileBytes)) {
        return Use::kNone;
    }
    if (exists) {
        QFile in(path);
        // A variant is stored nested as deep as the file says, and read back
        // by recursion: the window stores none.
        if (!in.open(QIODevice::ReadOnly) || in.readAll().contains("@Variant(")) {
            return Use::kNone;
        }
    }
    struct stat lock {};
    const QByteArray lockPath = native + ".lock";
    if (lstat(lockPath.constData(), &lock) == 0 && !S_ISREG(lock.st_mode)) {
        return Use::kRead;
    }
    return Use::kReadWrite;
}

}  // namespace

Profile::Profile() : Profile(UserProfilePath()) {}

Profile::Profile(const QString& path) {
    const Use use = UseOf(path);
    if (use != Use::kNone) {
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    writable = use == Use::kReadWrite;
}

std::optional<std::vector<uint8_t>> Profile::GetBinary(const std::string& section,
                                                       const std::string& name) const {
    if (!settings) {
        return std::nullopt;
    }
    const QVariant value = settings->value(Key(section, name));
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void Profile::WriteBinary(const std::string& section, const std::string& name,
                          const std::vector<uint8_t>& value) {
    if (writable) {
        settings->setValue(Key(section, name),
                           QByteArray(reinterpret_cast<const char*>(value.data()),
                                      static_cast<qsizetype>(value.size())));
    }
}

std::optional<int> Profile::GetInt(const std::string& section, const std::string& name) const {
    if (!settings) {
        return std::nullopt;
    }
    const QVariant value = settings->value(Key(section, name));
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return number;
}

void Profile::WriteInt(const std::string& section, const std::string& name, int value) {
    if (writable) {
        settings->setValue(Key(section, name), value);
    }
}

}  // namespace norvane::platform
