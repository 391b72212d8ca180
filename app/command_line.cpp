#include "app/command_line.h"

#include <cstdio>

#include "norvane/version.h"

namespace norvane::app {

namespace {

constexpr int kUsageStatus = 2;
// An argument is shown in an error no longer than this.
constexpr size_t kShownArgument = 64;

const char* const kUsage =
    "usage: norvane [--help | --version]\n"
    "  Finds the network storage appliances on the local network by a UDP broadcast\n"
    "  to port 2010, lists them and acts on the one selected (see man norvane).\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

std::string Shown(const std::string& arg) {
    return arg.size() <= kShownArgument ? arg : arg.substr(0, kShownArgument) + "...";
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args) {
    using Kind = CommandLineAnswer::Kind;
    CommandLineAnswer answer;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            answer.kind = Kind::Help;
        } else if (arg == "--version") {
            if (answer.kind != Kind::Help) {
                answer.kind = Kind::Version;
            }
        } else {
            const char* what = arg.starts_with("-") ? "unknown option " : "unexpected argument ";
            return {Kind::UsageError, "norvane: " + (what + Shown(arg)) + "\n" + kUsage,
                    kUsageStatus};
        }
    }
    if (answer.kind == Kind::Help) {
        answer.text = kUsage;
    } else if (answer.kind == Kind::Version) {
        answer.text = std::string("norvane ") + kVersion + "\n";
    }
    return answer;
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    const CommandLineAnswer answer =
        ReadCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (answer.kind == CommandLineAnswer::Kind::StartWindow) {
        return std::nullopt;
    }
    std::FILE* stream = answer.kind == CommandLineAnswer::Kind::UsageError ? stderr : stdout;
    std::fputs(answer.text.c_str(), stream);
    std::fflush(stream);
    return answer.status;
}

}  // namespace norvane::app
