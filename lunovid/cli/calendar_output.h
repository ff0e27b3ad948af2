// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place on the command line: a month or a year as a table,
// JSON or CSV, the lunar day now, and an iCalendar file.
#pragma once

#include <cstdint>
#include <ostream>

#include "lunovid/cli/arguments.h"
#include "lunovid/cli/data.h"

namespace lunovid::cli {

// Runs --calendar / --today (now: seconds since 1970 UTC); returns the exit status.
int RunCalendar(const Options& o, const Data& data, std::int64_t now, std::ostream& out, std::ostream& err);

}  // namespace lunovid::cli
