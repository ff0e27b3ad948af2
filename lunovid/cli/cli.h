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

struct PlaceInfo {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    std::string zone;  // IANA name, empty when the list has none
};

struct Interpretation {
    bool found = false;  // a table row matched the birth date with a world
    std::string birthWorld, circle, lunarDayWorld, resultWorld;
    std::vector<std::string> lines;  // the four result lines
};

// The horoscope table and the place list, where the build has them.
class HoroscopeData {
public:
    virtual ~HoroscopeData() = default;
    // Reads db/atlas.ini and db/bd.sqlite under dataDir; an error text when it cannot.
    virtual std::optional<std::string> Open(const std::string& dataDir) = 0;
    virtual std::optional<PlaceInfo> FindPlace(const std::string& name) const = 0;
    // Safe to call from several threads once open.
    virtual Interpretation Interpret(int month, int day, int lunarDay, int userLunarDay) const = 0;
    // The zone's difference to Greenwich in hours at a local moment; nothing for an unknown zone.
    virtual std::optional<double> ZoneOffsetHours(const std::string& zone, const lunar::LocalDateTime& local) const = 0;
    // Draws the lunation of a birth into a PNG file; an error text when it cannot.
    virtual std::optional<std::string> WriteChart(const lunar::BirthInput& in, const lunar::LunarDayResult& r,
                                                  const std::string& path) const = 0;
};

// Runs the program with argv[1..]; returns the exit status (0, or 2 for bad input).
// Without horoscope data (nullptr) only the lunar day is computed. defaultDataDir is
// used when --data is not given.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        HoroscopeData* horoscope = nullptr, const std::string& defaultDataDir = ".");

}  // namespace lunovid::cli
