#pragma once

#include <optional>
#include <string>
#include <vector>

namespace norvane::app {

// What the window's command line asks for. The window takes no arguments:
// --help and --version answer without a display, anything else is a usage
// error.
struct CommandLineAnswer {
    enum class Kind { StartWindow, Help, Version, UsageError };
    Kind kind = Kind::StartWindow;
    std::string text;  // to standard output, or for an error standard error
    int status = 0;    // the exit status when the window does not start
};

// `args` without the program name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args);

// Prints the answer and gives the exit status, or nothing when the window
// is to start. Runs before any toolkit object exists.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace norvane::app
