// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line calculator: one birth in text or JSON, a CSV batch, or the lunar
// calendar of a place.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lunovid/base/failure.h"
#include "lunovid/birth/birth.h"

namespace lunovid::cli {

// The formats of --chart, by the file name's extension (.png, .pdf, .svg in any case);
// nothing for any other name.
enum class ChartFormat { Png, Pdf, Svg };
std::optional<ChartFormat> ChartFormatOf(const std::string& path);

// The lunation picture of an answer as the bytes of a file, or why it cannot be drawn.
using Picture = std::variant<std::string, base::Failure>;
using ChartRenderer = std::function<Picture(const birth::Answer&, ChartFormat)>;

// Now, in seconds since 1970-01-01 UTC.
using Clock = std::function<std::int64_t()>;
std::int64_t SystemNow();

// Runs the program with argv[1..]; returns the exit status: 0, 1 when the output or a
// file cannot be written, 2 for bad input or unreadable data. The data comes from
// --data, else db/ in the current folder, else the program's own (programDir is the
// folder of the executable). --chart needs a renderer, which needs Qt Gui.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& programDir, const ChartRenderer& chart = {}, const Clock& now = SystemNow);

}  // namespace lunovid::cli
