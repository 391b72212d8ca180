#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace norvane::testing_support {

// Moves the calling thread into a network namespace of its own, with
// loopback and a pair of virtual interfaces up, so that a search's broadcasts stay in
// this process. Once per process; false when not permitted (not root).
bool EnterPrivateNetwork();

// A fresh, empty profile store for one test, also for the browser check's
// desktop lookups; the browser check finds /bin/true as the browser.
class ScratchProfile {
public:
    ScratchProfile();
    ~ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

private:
    QTemporaryDir folder;
};

// Calls `answer` with the shown modal dialog or popup menu once one shows;
// it returns true when done, false to be asked again (for the next one).
// Stops when the object goes.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<bool(QWidget*)> answer);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

private:
    std::unique_ptr<QTimer> timer;
};

}  // namespace norvane::testing_support
