// SPDX-License-Identifier: GPL-3.0-or-later
// Many births at once: CSV in, CSV out, in input order, on every core.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "lunovid/horoscope/horoscope_data.h"

namespace lunovid::cli {

// source is a file name or "-" for stdinStream. data may be null (no horoscope
// columns). Returns the exit status.
int RunBatch(const std::string& source, const horoscope::HoroscopeData* data, std::istream& stdinStream,
             std::ostream& out, std::ostream& err);

}  // namespace lunovid::cli
