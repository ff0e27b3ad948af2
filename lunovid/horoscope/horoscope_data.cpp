// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoscope_data.h"

#include <QDir>

#include <algorithm>

#include "lunovid/horoscope/horoscope.h"
#include "lunovid/horoscope/place_list.h"

namespace lunovid::horoscope {

namespace {

// Edits (insert, delete, replace) from a to b.
int EditDistance(const QString& a, const QString& b) {
    // One row of the distance table is kept: after pass i, row[j] is the number of edits from the
    // first i characters of a to the first j of b. Before the first pass that is j insertions.
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // The previous pass's value at j - 1, saved because row[j - 1] has already been
        // overwritten when row[j] is computed.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            // The three choices are a deletion, an insertion, and a replacement that costs nothing
            // when the characters match. "кот" to "кит" comes to 1.
            row[static_cast<std::size_t>(j)] =
                std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

std::optional<std::string> HoroscopeData::OpenPlaces(const std::string& dataDir, std::vector<std::string>* skipped) {
    const QDir dir(QString::fromStdString(dataDir));
    QString error;
    QStringList bad;
    QList<int> numbers;
    const QString path = dir.filePath(QStringLiteral("db/atlas.ini"));
    const auto lines = LoadPlaceList(path, &error, &bad, &numbers);
    if (!lines) return error.toStdString();
    // The old list is cleared only after the new file has been read, so a file that cannot be
    // opened leaves the earlier places usable.
    places_.clear();
    index_.clear();
    for (qsizetype i = 0; i < lines->size(); ++i) {
        // The point is asked for as separator, and ReadCoordinate then accepts the cleaned text.
        const PlaceFields f = ParsePlaceLine(lines->at(i), QLatin1Char('.'));
        const auto lat = ReadCoordinate(f.latitude);
        const auto lon = ReadCoordinate(f.longitude);
        if (f.name.isEmpty() || !lat || !lon) {
            // numbers runs parallel to lines, so the message gives the line's place in the file
            // even when blank or undecodable lines came before it.
            bad << QStringLiteral("%1, строка %2: нет названия или не читаются координаты: «%3»")
                       .arg(path)
                       .arg(numbers[i])
                       .arg(lines->at(i).trimmed());
            continue;
        }
        places_.push_back({f.name.toStdString(), *lat, *lon, f.zone.toStdString()});
        // emplace leaves an existing key alone. A later place with the same normalized name stays
        // in places_, but nothing in index_ points to it.
        index_.emplace(NormalizedPlaceName(f.name).toStdString(), places_.size() - 1);  // the first of a name wins
    }
    // The lines that could not be decoded come first, then those without a name or coordinates, so
    // the messages are not in file order overall.
    if (skipped) {
        for (const QString& b : bad) skipped->push_back(b.toStdString());
    }
    // Set even when every line was skipped: it says the file was read, not that the list has
    // entries.
    placesOpen_ = true;
    return std::nullopt;
}

std::optional<std::string> HoroscopeData::OpenTable(const std::string& dataDir) {
    const QString path = QDir(QString::fromStdString(dataDir)).filePath(QStringLiteral("db/bd.sqlite"));
    // The table object lives only for this call and its destructor removes the connection; the
    // rows are kept in rows_. On failure rows_ and tableOpen_ stay as they were.
    HoroscopeTable table;
    QString error;
    if (!table.Open(path, &error)) return path.toStdString() + ": table t cannot be read: " + error.toStdString();
    const auto rows = table.Rows(&error);
    if (!rows) return path.toStdString() + ": " + error.toStdString();
    rows_ = *rows;
    tableOpen_ = true;
    return std::nullopt;
}

// The name goes through the same normalization as the keys of index_; a change to only one side
// would make lookups miss.
std::optional<PlaceInfo> HoroscopeData::FindPlace(const std::string& name) const {
    const auto it = index_.find(NormalizedPlaceName(QString::fromStdString(name)).toStdString());
    if (it == index_.end()) return std::nullopt;
    return places_[it->second];
}

std::vector<std::string> HoroscopeData::Suggestions(const std::string& name, std::size_t count) const {
    const QString wanted = NormalizedPlaceName(QString::fromStdString(name));
    std::vector<std::pair<int, std::size_t>> scored;
    for (const auto& [key, i] : index_) {
        const QString candidate = QString::fromStdString(key);
        // A name that contains what was typed is as near as one edit.
        const int d = candidate.contains(wanted) ? 1 : EditDistance(wanted, candidate);
        // Up to 8 characters allow 2 edits, 9 allow 3 and 12 allow 4, so a longer name may contain
        // more typing errors.
        if (d <= std::max<qsizetype>(2, wanted.size() / 3)) scored.emplace_back(d, i);
    }
    // Equal distances are ordered by name, because an unordered_map has no fixed order and the
    // suggestions could otherwise vary.
    std::sort(scored.begin(), scored.end(), [this](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : places_[a.second].name < places_[b.second].name;
    });
    std::vector<std::string> out;
    for (std::size_t k = 0; k < scored.size() && out.size() < count; ++k) out.push_back(places_[scored[k].second].name);
    return out;
}

Interpretation HoroscopeData::Interpret(int month, int day, int lunarDay, int userLunarDay) const {
    const auto row = FindInRows(rows_, month, day);
    // The qualifier is needed: inside the class, the member Interpret hides the free function of
    // that name.
    const HoroscopeResult r =
        horoscope::Interpret(row ? row->world : QString(), row ? row->circle : QString(), lunarDay);
    Interpretation out;
    // Also false when a row matched but its world is empty.
    out.found = !r.birthDateWorld.isEmpty();
    out.birthWorld = r.birthDateWorld.toStdString();
    out.circle = r.circle.toStdString();
    out.lunarDayWorld = r.lunarDayWorld.toStdString();
    out.resultWorld = r.resultWorld.toStdString();
    // Only the text is passed on; size, colour and weight are dropped.
    for (const ResultLine& l : ResultLines(r, userLunarDay)) out.lines.push_back(l.text.toStdString());
    return out;
}

}  // namespace lunovid::horoscope
