#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace norvane::actions {

// What the connect dialog answers when the share asks who connects. An
// empty user connects anonymously where the share allows it.
struct ShareCredentials {
    std::string user;
    std::string domain;
    std::string password;
};

// The outcome of a mount: the mounted location's root URI, or GIO's message.
struct MountResult {
    bool mounted = false;
    std::string rootUri;
    std::string message;
};

// Mounts the volume that holds `uri` through GIO (GVfs) on a thread of its
// own, answering the share's question for credentials once with `credentials`
// (a second question means they were refused; the mount then fails). The
// password is never saved. `done` runs on the thread of `receiver` unless the
// mount was cancelled first; destroying the object cancels it.
class ShareMount {
public:
    ShareMount(std::string uri, ShareCredentials credentials, QObject* receiver,
               std::function<void(const MountResult&)> done);
    ~ShareMount();
    ShareMount(const ShareMount&) = delete;
    ShareMount& operator=(const ShareMount&) = delete;

    void Cancel();

private:
    struct State;
    std::shared_ptr<State> state;
};

}  // namespace norvane::actions
