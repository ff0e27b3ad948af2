// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments and the fields of one birth read from them.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lunovid/horoscope/horoscope_data.h"
#include "lunovid/lunar/calculation.h"

namespace lunovid::cli {

struct Options {
    std::optional<std::string> date, time, zone, lat, lon, batch, place, lunarDay, data, chart, calendar, ics;
    bool checkDates = false;
    bool json = false;
    bool noHoroscope = false;
    bool today = false;
    bool csv = false;
    bool help = false;
    bool version = false;
};

struct ArgumentError {
    std::string message;
};

// Fills o from argv[1..] ("--name value" or "--name=value"); an error naming the
// argument when one is wrong.
std::optional<ArgumentError> ParseOptions(const std::vector<std::string>& args, Options& o);

// The texts of --help and --version.
const char* HelpText();
std::string VersionText();

// The text fields of one birth, from the arguments or from a batch row.
struct BirthFields {
    std::optional<std::string> date, time, zone, lat, lon, place;
    bool userLunarDay = false;  // place, zone and time may be left out
    bool decimalComma = false;  // "55,75" as in files that ";" separates
};

// Reads the fields into a birth, or says which one is wrong. Names carry "--" for
// arguments (dashed). data may be null when there is no place list. A local time that
// the place's clocks showed twice is read with one offset and *note says which.
std::variant<lunar::BirthInput, std::string> ReadBirth(const BirthFields& f, const horoscope::HoroscopeData* data,
                                                       bool dashed, std::string* note = nullptr);

}  // namespace lunovid::cli
