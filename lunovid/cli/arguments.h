// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments and the fields of one birth read from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lunovid::cli {

struct Options {
    std::optional<std::string> date, time, zone, lat, lon, batch, place, placeId, places, lunarDay, data, chart,
        calendar, ics;
    bool checkDates = false;
    bool json = false;
    bool noHoroscope = false;
    bool today = false;
    bool csv = false;
    bool spreadsheet = false;  // CSV as a Russian spreadsheet reads it (CsvFlavour::Spreadsheet)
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
const std::string& HelpText();
std::string VersionText();

}  // namespace lunovid::cli
