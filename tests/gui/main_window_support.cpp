/*
 * Gives GUI tests a private network, throwaway settings folders, an automatic answer to popups and
 * modal windows, and ready-made reply packets. The first two change state of the process itself,
 * so they belong before the code that reads it.
 */
#include "main_window_support.h"

#include <sched.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "protocol/host_conf_packet.h"

namespace norvane::testing_support {

// The static runs the set-up once and keeps its result, so later calls repeat neither unshare nor
// the ip commands. The shell inherits the new namespace, which is why unshare comes first.
bool EnterPrivateNetwork() {
    static const bool entered = [] {
        if (unshare(CLONE_NEWNET) != 0) {
            return false;
        }
        return std::system(
                   "ip link set lo up && ip link add nv0 type veth peer name nv1 && "
                   "ip addr add 10.77.0.1/24 dev nv0 && ip link set nv0 up && "
                   "ip link set nv1 up") == 0;
    }();
    return entered;
}

ScratchProfile::ScratchProfile() {
    const QString path = folder.path();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        qputenv(variable, path.toUtf8());
    }
    qputenv("XDG_CONFIG_DIRS", (path + QStringLiteral("/etc")).toUtf8());
    qputenv("XDG_DATA_DIRS", (path + QStringLiteral("/share")).toUtf8());
    qputenv("BROWSER", "/bin/true");
    // QSettings keeps the folder it found first.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
}

ScratchProfile::~ScratchProfile() = default;

ModalAnswerer::ModalAnswerer(std::function<bool(QWidget*)> answer)
    : timer(std::make_unique<QTimer>()) {
    // The lambda holds this, so the object must stay at its address while the timer runs.
    QObject::connect(timer.get(), &QTimer::timeout, [this, answer = std::move(answer)] {
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr) {
            shown = QApplication::activeModalWidget();
        }
        // A false answer leaves the timer running, so the callback is asked again 20 ms later,
        // about the same widget or its successor.
        if (shown != nullptr && shown->isVisible() && answer(shown)) {
            timer->stop();
        }
    });
    timer->start(20);
}

ModalAnswerer::~ModalAnswerer() = default;

std::vector<uint8_t> ReplyPacket(uint32_t packetIdKind, const protocol::DeviceRecord& record) {
    const std::string_view id = protocol::IdentifierOf(packetIdKind);
    std::vector<uint8_t> packet(8 + id.size() + protocol::kRecordSize);
    protocol::CHostConfPacket builder(packet.data(), static_cast<uint32_t>(packet.size()));
    builder.Build(id.data(), static_cast<uint32_t>(id.size()));
    builder.SetCommand(protocol::kCommandReply);
    builder.SetPayload(record.Image().data(), protocol::kRecordSize);
    return packet;
}

}  // namespace norvane::testing_support
