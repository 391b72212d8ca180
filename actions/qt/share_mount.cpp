#include "actions/qt/share_mount.h"

// Before any Qt header: GIO's headers use `signals` as a name, which Qt defines.
#include <gio/gio.h>

#include <QMetaObject>
#include <algorithm>
#include <mutex>
#include <thread>

namespace norvane::actions {
namespace {

// Shown when the share asked again: the credentials given were refused
// (GIO itself would only say that its question was cancelled).
constexpr const char* kRefused = "ユーザー名またはパスワードが正しくありません。";

void Forget(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

}  // namespace

struct ShareMount::State {
    std::string uri;
    ShareCredentials credentials;
    GCancellable* cancellable = g_cancellable_new();
    // Who hears the outcome; nullptr once cancelled.
    std::mutex receiverMutex;
    QObject* receiver = nullptr;
    std::function<void(const MountResult&)> done;
    int questions = 0;
    bool finished = false;
    MountResult result;

    ~State() { g_object_unref(cancellable); }

    static void OnAskPassword(GMountOperation* operation, const char*, const char*, const char*,
                              GAskPasswordFlags flags, gpointer data) {
        auto* self = static_cast<State*>(data);
        if (++self->questions > 1) {
            g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
            return;
        }
        ShareCredentials& given = self->credentials;
        if (given.user.empty() && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED)) {
            g_mount_operation_set_anonymous(operation, TRUE);
        } else {
            g_mount_operation_set_username(operation, given.user.c_str());
            g_mount_operation_set_domain(operation, given.domain.c_str());
            g_mount_operation_set_password(operation, given.password.c_str());
        }
        g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
        Forget(given.password);
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
    }

    static void OnAskQuestion(GMountOperation* operation, const char*, const char**, gpointer) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
    }

    static void OnMounted(GObject* source, GAsyncResult* outcome, gpointer data) {
        auto* self = static_cast<State*>(data);
        GFile* file = G_FILE(source);
        GError* error = nullptr;
        const bool mounted = g_file_mount_enclosing_volume_finish(file, outcome, &error) ||
                             g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
        if (mounted) {
            self->result.mounted = true;
            if (GMount* mount = g_file_find_enclosing_mount(file, nullptr, nullptr)) {
                GFile* root = g_mount_get_root(mount);
                char* rootUri = g_file_get_uri(root);
                self->result.rootUri = rootUri;
                g_free(rootUri);
                g_object_unref(root);
                g_object_unref(mount);
            } else {
                self->result.rootUri = self->uri;
            }
        } else if (self->questions > 1) {
            self->result.message = kRefused;
        } else {
            self->result.message = error != nullptr ? error->message : "";
        }
        if (error != nullptr) {
            g_error_free(error);
        }
        self->finished = true;
    }

    void Mount() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GFile* file = g_file_new_for_uri(uri.c_str());
        GMountOperation* operation = g_mount_operation_new();
        g_signal_connect(operation, "ask-password", G_CALLBACK(OnAskPassword), this);
        g_signal_connect(operation, "ask-question", G_CALLBACK(OnAskQuestion), this);
        g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, operation, cancellable, OnMounted,
                                      this);
        while (!finished) {
            g_main_context_iteration(context, TRUE);
        }
        Forget(credentials.password);
        g_object_unref(operation);
        g_object_unref(file);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }
};

ShareMount::ShareMount(std::string uri, ShareCredentials credentials, QObject* receiver,
                       std::function<void(const MountResult&)> done)
    : state(std::make_shared<State>()) {
    state->uri = std::move(uri);
    state->credentials = std::move(credentials);
    state->receiver = receiver;
    state->done = std::move(done);
    // Nothing waits for the thread: a cancelled mount ends when GVfs says so.
    std::thread([state = state] {
        state->Mount();
        const std::lock_guard lock(state->receiverMutex);
        if (state->receiver != nullptr) {
            QMetaObject::invokeMethod(
                state->receiver, [done = state->done, result = state->result] { done(result); },
                Qt::QueuedConnection);
        }
    }).detach();
}

ShareMount::~ShareMount() {
    Cancel();
}

void ShareMount::Cancel() {
    {
        const std::lock_guard lock(state->receiverMutex);
        state->receiver = nullptr;
    }
    g_cancellable_cancel(state->cancellable);
}

}  // namespace norvane::actions
