// SPDX-License-Identifier: GPL-3.0-or-later
// Many births at once: CSV in, CSV out, in input order, on every core, chunk by chunk
// so that memory stays small and every finished chunk is already written.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "lunovid/cli/data.h"

namespace lunovid::cli {

// source is a file name or "-" for stdinStream. data gives the horoscope columns when
// it has the table and the place column when it has the place list. The output has the
// input's separator and byte-order mark, or with spreadsheet those of
// CsvFlavour::Spreadsheet. Returns the exit status: 0, 1 when the output cannot be
// written, 2 for an unreadable input or one whose every record failed.
int RunBatch(const std::string& source, const Data& data, std::istream& stdinStream, std::ostream& out,
             std::ostream& err, bool spreadsheet = false);

}  // namespace lunovid::cli
