// SPDX-License-Identifier: GPL-3.0-or-later
// One birth's answer as the command line prints it.
#pragma once

#include <ostream>
#include <string>

#include "lunovid/birth/birth.h"

namespace lunovid::cli {

void PrintText(const birth::Answer& a, bool checkDates, std::ostream& out);

// Writes out everything still buffered; false, with the reason on err after the prefix
// ("lunovid-cli: "), when the output could not take it: a full disk, a closed pipe.
bool Flushed(std::ostream& out, std::ostream& err, const std::string& prefix = "lunovid-cli: ");

}  // namespace lunovid::cli
