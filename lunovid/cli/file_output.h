// SPDX-License-Identifier: GPL-3.0-or-later
// Files the command line writes (an iCalendar file, a picture): whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lunovid::cli {

// Writes bytes to path. A regular file (or a new one) is written to a temporary file
// beside it, every write and the close checked, then renamed over it, so that a full
// disk or a failure never leaves half a file nor harms the one that was there; a
// symbolic link is followed to its file. A FIFO or a character device (/dev/stdout) is
// written through as it is; anything else (a folder, a block device) is refused. An
// error text (in English, with the reason) when it fails.
std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view bytes);

}  // namespace lunovid::cli
