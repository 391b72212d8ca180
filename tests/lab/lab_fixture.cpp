/*
 * Builds virtual networks with the lab script and runs programs inside their namespaces. Start
 * forks the children, and LabProcess then owns the process id and the reading end of the pipe
 * until Stop or Wait reaps the child. Lab::Up must succeed before Spawn, Exec or StartSim can be
 * used, and the Lab has to outlive the processes started in it, because its destructor takes the
 * network down. InsideNamespace moves the calling thread itself rather than a child.
 */
#include "tests/lab/lab_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace norvane::lab {

namespace {

// Tells apart several labs of one process: process 4321 gives its second lab the prefix nv4321-1-.
std::atomic<int> labCounter{0};

// The pointers lead into argv's own strings, so argv must stay alive and unchanged while they are
// used. The closing null is what execv needs to find the end.
std::vector<char*> CStrings(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) {
        out.push_back(const_cast<char*>(a.c_str()));
    }
    out.push_back(nullptr);
    return out;
}

// Starts argv, optionally inside a namespace, with standard output (and
// standard error when asked) on a pipe.
pid_t Start(const std::vector<std::string>& argv, const std::string& netnsPath, bool withStderr,
            int* readFd) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile; a stray copy of
    // the writing end would hold back the end of output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    // Prepared before the fork, since a child of a threaded process should not allocate memory
    // before it calls execv.
    std::vector<char*> args = CStrings(argv);
    const char* path = netnsPath.c_str();
    const bool enter = !netnsPath.empty();
    const pid_t pid = fork();
    if (pid == 0) {
        if (enter) {
            const int ns = open(path, O_RDONLY | O_CLOEXEC);
            // Only the child changes its namespace; the caller stays where it is.
            if (ns < 0 || setns(ns, CLONE_NEWNET) != 0) {
                _exit(127);
            }
        }
        // The duplicate does not inherit close-on-exec, so standard output survives execv while
        // the original pipe descriptors close.
        dup2(fds[1], STDOUT_FILENO);
        if (withStderr) {
            dup2(fds[1], STDERR_FILENO);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent must give up its writing end, or its reads would never reach the end of output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    *readFd = fds[0];
    return pid;
}

// A child ended by a signal gives -1, the same as a failed wait.
int WaitStatus(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunScript(const std::vector<std::string>& args, std::string* output) {
    std::vector<std::string> argv = {"/bin/bash", NORVANE_LAB_SCRIPT};
    argv.insert(argv.end(), args.begin(), args.end());
    int fd = -1;
    const pid_t pid = Start(argv, "", true, &fd);
    if (pid < 0) {
        return -1;
    }
    LabProcess process(pid, fd);
    std::string text;
    // Wait clears the process id, so the LabProcess destructor only has the pipe left to close.
    const int status = process.Wait(&text);
    if (output != nullptr) {
        *output = text;
    }
    return status;
}

}  // namespace

bool IsRoot() {
    return geteuid() == 0;
}

std::string NasSimPath() {
    return NAS_SIM_PATH;
}
std::string NorvaneFindPath() {
    return NORVANE_FIND_PATH;
}

LabProcess::~LabProcess() {
    // Still positive only when neither Stop nor Wait has reaped the child.
    if (pid > 0) {
        Stop();
    }
    if (stdoutFd >= 0) {
        close(stdoutFd);
    }
}

bool LabProcess::ReadLine(std::string* line, int timeoutMs) {
    for (;;) {
        // Reads can bring more than one line. After "ready\nset" the caller gets "ready", and
        // "set" stays in pending until its own line end arrives or Wait collects it.
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            *line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        pollfd p{stdoutFd, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = read(stdoutFd, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        pending.append(chunk, static_cast<size_t>(n));
    }
}

int LabProcess::Stop() {
    // This check matters: kill with -1 would signal every process the caller may signal, and -1 is
    // what pid holds after the child is reaped.
    if (pid <= 0) {
        return -1;
    }
    kill(pid, SIGTERM);
    const int status = WaitStatus(pid);
    pid = -1;
    return status;
}

int LabProcess::Wait(std::string* output) {
    char chunk[4096];
    ssize_t n;
    // The output is read to its end before the child is reaped, as a child blocked on a full pipe
    // would never exit. The end comes only when every process holding the writing end has closed
    // it.
    while ((n = read(stdoutFd, chunk, sizeof chunk)) != 0) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        pending.append(chunk, static_cast<size_t>(n));
    }
    *output = pending;
    pending.clear();
    const int status = WaitStatus(pid);
    pid = -1;
    return status;
}

std::unique_ptr<Lab> Lab::Up(const std::string& description, std::string* error) {
    // Names left by runs that were killed before they could clean up.
    RunScript({"clean"}, nullptr);
    // The object exists before the script runs, so each failure return below destroys it and
    // thereby takes down whatever was half built.
    std::unique_ptr<Lab> lab(
        new Lab("nv" + std::to_string(getpid()) + "-" + std::to_string(labCounter++) + "-"));
    char path[] = "/tmp/norvane-lab-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        *error = "cannot write the lab description";
        return nullptr;
    }
    close(fd);
    lab->files.push_back(path);
    // The temporary stream is closed at the end of this statement, so the script finds the
    // complete text.
    std::ofstream(path) << description;
    std::string output;
    if (RunScript({"up", lab->prefix, path}, &output) != 0) {
        *error = "scripts/lab up failed: " + output;
        return nullptr;
    }
    return lab;
}

Lab::~Lab() {
    RunScript({"down", prefix}, nullptr);
    for (const std::string& file : files) {
        std::remove(file.c_str());
    }
}

std::unique_ptr<LabProcess> Lab::Spawn(const std::string& node,
                                       const std::vector<std::string>& argv) const {
    int fd = -1;
    // Standard error is not captured here; it goes wherever the test's own goes.
    const pid_t pid = Start(argv, "/run/netns/" + Namespace(node), false, &fd);
    if (pid < 0) {
        return nullptr;
    }
    return std::make_unique<LabProcess>(pid, fd);
}

bool Lab::Exec(const std::string& node, const std::string& command) const {
    std::unique_ptr<LabProcess> shell = Spawn(node, {"/bin/sh", "-c", command});
    // Collected only so that the command cannot block on a full pipe; the text is dropped.
    std::string output;
    return shell != nullptr && shell->Wait(&output) == 0;
}

std::unique_ptr<LabProcess> Lab::StartSim(const std::string& node, const std::string& devicesJson,
                                          const std::vector<std::string>& options) const {
    char path[] = "/tmp/norvane-sim-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return nullptr;
    }
    close(fd);
    // The file stays until the Lab is destroyed, also when the simulator fails to start.
    files.push_back(path);
    std::ofstream(path) << devicesJson;
    std::vector<std::string> argv = {NasSimPath()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(path);
    std::unique_ptr<LabProcess> sim = Spawn(node, argv);
    std::string line;
    // The first line must begin with "ready" and come within 5 s. Otherwise the LabProcess goes
    // out of scope here and stops the child.
    if (sim == nullptr || !sim->ReadLine(&line, 5000) || !line.starts_with("ready")) {
        return nullptr;
    }
    return sim;
}

InsideNamespace::InsideNamespace(const std::string& name) {
    // Namespaces belong to threads, and /proc/self would show the main thread's. The way back is
    // opened before the switch, and the object must be destroyed on the thread that made it.
    original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    entered = original >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
    if (target >= 0) {
        close(target);
    }
}

InsideNamespace::~InsideNamespace() {
    if (entered) {
        setns(original, CLONE_NEWNET);
    }
    if (original >= 0) {
        close(original);
    }
}

}  // namespace norvane::lab
