// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line calculator: one birth in text or JSON, or a CSV batch.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace lunovid::cli {

struct Answer;

// Writes the lunation picture of an answer to a PNG file: an error text, or nothing.
using ChartWriter = std::function<std::optional<std::string>(const Answer&, const std::string& path)>;

// Runs the program with argv[1..]; returns the exit status: 0, 1 when the output or a
// file cannot be written, 2 for bad input or unreadable data. The data comes from
// --data, else db/ in the current folder, else the program's own (programDir is the
// folder of the executable). --chart needs a chart writer, which needs Qt Gui.
// Qt's own warnings are left out; its critical and fatal messages go to standard error.
void QuietQtMessages();

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& programDir, const ChartWriter& chart = {});

}  // namespace lunovid::cli
