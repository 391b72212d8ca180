#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace norvane::testing_support {

// A desktop of the test's own while it lives: private XDG folders, a PATH of
// recording programs (bin/) and the few system tools xdg-open and xdg-mime
// need, a display but no desktop session, no browser variable. GLib reads
// the XDG folders once per process, so a test that reaches GIO keeps one
// desktop for all its cases (ctest runs every test in a process of its own).
class FakeDesktop {
public:
    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    // A program in bin/ that records each run's arguments under `tag` and
    // exits with `status`; its path.
    QString Recorder(const QString& name, const QString& tag, int status = 0);
    // A desktop entry of a recorder (tag) made the default for each MIME
    // type ("x-scheme-handler/rdp", "inode/directory"); the entry's
    // Exec line takes the URLs as %U.
    void RegisterHandler(const QString& tag, const QStringList& mimeTypes);
    // Every run recorded under `tag` so far, each its argument list, sorted.
    std::vector<std::vector<std::string>> Runs(const QString& tag) const;
    // Waits until `count` runs are recorded under `tag`; the runs.
    std::vector<std::vector<std::string>> WaitForRuns(const QString& tag, size_t count,
                                                      int timeoutMs = 15000) const;
    void ForgetRuns();

    void SetVariable(const char* name, std::optional<QString> value);

private:
    QTemporaryDir dir;
    std::map<std::string, std::optional<QByteArray>> saved;
    QStringList mimeDefaults;
};

}  // namespace norvane::testing_support
