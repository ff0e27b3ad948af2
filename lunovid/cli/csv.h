// SPDX-License-Identifier: GPL-3.0-or-later
// CSV records as RFC 4180 quotes them.
#pragma once

#include <string>
#include <vector>

namespace lunovid::cli {

// Splits one record; quoted fields may not span lines.
std::vector<std::string> SplitCsv(const std::string& line);
std::string JoinCsv(const std::vector<std::string>& fields);

}  // namespace lunovid::cli
