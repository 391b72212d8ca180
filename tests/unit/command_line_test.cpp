// The window's command line: what each set of arguments answers, and that
// the built window gives those answers with no display at all.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace norvane::app {
namespace {

using Kind = CommandLineAnswer::Kind;

// Puts one table of argument lists to the test twice: through ReadCommandLine in this process and
// through the built program in a child process. The child's exit status must be the row's, and its
// output must equal the text ReadCommandLine gives for the same arguments, on standard error for a
// usage error and on standard output otherwise. The child is given a PATH and nothing else, so no
// display setting reaches it. The row without arguments is only read, as running it would start
// the window.
struct Case {
    std::vector<std::string> args;
    Kind kind;
    int status;
    const char* says;  // a part of the text
};

// Rows with two arguments fix the precedence: help wins over version, and an unknown option wins
// over help.
const Case kCases[] = {
    {{}, Kind::StartWindow, 0, ""},
    {{"--help"}, Kind::Help, 0, "usage: norvane [--help | --version]"},
    {{"-h"}, Kind::Help, 0, "--version  print the version"},
    {{"--version"}, Kind::Version, 0, NORVANE_VERSION_TEXT},
    {{"--version", "--help"}, Kind::Help, 0, "usage: norvane"},
    {{"--verbose"}, Kind::UsageError, 2, "norvane: unknown option --verbose\nusage: norvane"},
    {{"--help", "-platform"}, Kind::UsageError, 2, "unknown option -platform"},
    {{"10.1.0.11"}, Kind::UsageError, 2, "norvane: unexpected argument 10.1.0.11\n"},
    {{"--version="}, Kind::UsageError, 2, "unknown option --version="},
    {{""}, Kind::UsageError, 2, "unexpected argument \n"},
};

TEST(CommandLine, EachArgumentListHasItsAnswer) {
    for (const Case& c : kCases) {
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        const CommandLineAnswer answer = ReadCommandLine(c.args);
        EXPECT_EQ(answer.kind, c.kind) << shown;
        EXPECT_EQ(answer.status, c.status) << shown;
        EXPECT_NE(answer.text.find(c.says), std::string::npos) << shown << ": " << answer.text;
    }
    EXPECT_EQ(ReadCommandLine({"--version"}).text, NORVANE_VERSION_TEXT);
}

TEST(CommandLine, ALongArgumentIsShownCut) {
    // The argument is 100002 characters, the whole answer under 1000; the dots mark where it was
    // cut.
    const CommandLineAnswer answer = ReadCommandLine({"--" + std::string(100000, 'x')});
    EXPECT_EQ(answer.kind, Kind::UsageError);
    EXPECT_LT(answer.text.size(), 1000u);
    EXPECT_NE(answer.text.find("xxx...\n"), std::string::npos) << answer.text;
}

struct Outcome {
    // Stays -1 when fork or waitpid fails, which matches no row.
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The built window with no display, no platform plugin asked for and no
// session bus.
Outcome RunWindow(const std::vector<std::string>& args) {
    // mkstemp writes the real name over the X's, so these are arrays, later used to read and
    // remove the files.
    char outPath[] = "/tmp/norvane-cli-out-XXXXXX";
    char errPath[] = "/tmp/norvane-cli-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    std::vector<std::string> argv = {NORVANE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        // Points into argv's strings, which is why argv is complete before this loop; growing it
        // later could move them.
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char* environment[] = {path, nullptr};
    Outcome outcome;
    const pid_t pid = fork();
    if (pid == 0) {
        // Until execve the child leaves by _exit, which skips the exit handlers and stream buffers
        // inherited from the test. Codes 125 and 126 match no row, so a failed start shows.
        if (dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
            _exit(125);
        }
        execve(pointers[0], pointers.data(), environment);
        _exit(126);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        // A signal gives 128 plus its number, 139 for signal 11, so a crash is not taken for an
        // expected 0 or 2.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(outFd);
    close(errFd);
    outcome.out = ReadAll(outPath);
    outcome.err = ReadAll(errPath);
    unlink(outPath);
    unlink(errPath);
    return outcome;
}

TEST(CommandLine, TheWindowAnswersWithoutADisplay) {
    for (const Case& c : kCases) {
        if (c.kind == Kind::StartWindow) {
            continue;
        }
        const std::string shown = c.args[0];
        const Outcome outcome = RunWindow(c.args);
        EXPECT_EQ(outcome.status, c.status) << shown << ": " << outcome.err;
        const std::string& text = c.kind == Kind::UsageError ? outcome.err : outcome.out;
        const std::string& other = c.kind == Kind::UsageError ? outcome.out : outcome.err;
        EXPECT_EQ(text, ReadCommandLine(c.args).text) << shown;
        EXPECT_EQ(other, "") << shown;
    }
}

}  // namespace
}  // namespace norvane::app
