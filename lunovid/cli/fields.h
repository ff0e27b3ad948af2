// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the texts of one birth, shared by the arguments and the batch columns.
// Each returns nothing for text that is not a value of its kind.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "lunovid/lunar/local_time.h"

namespace lunovid::cli {

std::string Trim(const std::string& s);

std::optional<lunar::LocalDateTime> ParseDate(const std::string& text);  // DD.MM.YYYY
std::optional<std::pair<int, int>> ParseTime(const std::string& text);   // HH:MM
// Hours east of Greenwich: 3, -5, 5.5, 5:30, +05:30, -03:30 (and 5,5 with decimalComma).
std::optional<double> ParseZone(const std::string& text, bool decimalComma = false);
// A decimal number with a point (or a comma with decimalComma) and one sign at most,
// nothing else around it but blanks.
std::optional<double> ParseDecimal(const std::string& text, bool decimalComma = false);
// A lunar day that exists: a whole number from 1 to 30.
std::optional<int> ParseLunarDay(const std::string& text);

}  // namespace lunovid::cli
