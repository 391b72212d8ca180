#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace norvane::nas_sim {

// A description is a few kilobytes; this bounds what a wrong path can cost.
inline constexpr size_t kMaxDescriptionBytes = size_t{1} << 20;

// The text of a description file: a regular file of at most
// kMaxDescriptionBytes. A FIFO, a device or a folder is refused without
// being read or waited on. On failure returns nothing and says why in `error`.
std::optional<std::string> ReadDescriptionFile(const std::string& path, std::string* error);

}  // namespace norvane::nas_sim
