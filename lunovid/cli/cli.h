// The command-line calculator: arguments, text and JSON output, CSV batches.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lunovid/lunar/calculation.h"

namespace lunovid::cli {

// Field readers shared by the arguments and the batch columns. Each returns nothing
// for text that is not a value of its kind.
std::optional<lunar::LocalDateTime> ParseDate(const std::string& text);  // DD.MM.YYYY
std::optional<std::pair<int, int>> ParseTime(const std::string& text);   // HH:MM
// Hours east of Greenwich: 3, -5, 5.5, 5:30, +05:30, -03:30.
std::optional<double> ParseZone(const std::string& text);
// A decimal number with a point, nothing else around it but blanks.
std::optional<double> ParseDecimal(const std::string& text);

// Splits one CSV record (RFC 4180 quoting); quoted fields may not span lines.
std::vector<std::string> SplitCsv(const std::string& line);
std::string JoinCsv(const std::vector<std::string>& fields);

// Runs the program with argv[1..]; returns the exit status (0, or 2 for bad input).
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace lunovid::cli
