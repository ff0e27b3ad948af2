// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_zone.h"

#include <cctz/time_zone.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

namespace lunovid::zones {

namespace {

cctz::time_point<cctz::seconds> TimePoint(std::int64_t unixSeconds) {
    return cctz::time_point<cctz::seconds>(cctz::seconds(unixSeconds));
}

// cctz's answers, read through the zone's file and its rule for later years.
class CctzZone final : public ZoneHistory {
public:
    CctzZone(std::string name, std::string territory, cctz::time_zone zone)
        : name_(std::move(name)), territory_(std::move(territory)), zone_(zone) {}

    ClockState StateAt(std::int64_t unixSeconds) const override {
        const auto l = zone_.lookup(TimePoint(unixSeconds));
        return {l.offset, l.is_dst};
    }
    std::optional<std::int64_t> NextChangeAfter(std::int64_t unixSeconds) const override {
        cctz::time_zone::civil_transition change;
        if (!zone_.next_transition(TimePoint(unixSeconds), &change)) return std::nullopt;
        return zone_.lookup(change.to).trans.time_since_epoch().count();
    }
    const std::string& Name() const override { return name_; }
    const std::string& Territory() const override { return territory_; }

private:
    std::string name_;
    std::string territory_;
    cctz::time_zone zone_;
};

// 1800-2200, the years of births and calendars, from a table of cctz's changes: the
// lookup the web build makes, and several times quicker than cctz's own.
constexpr std::int64_t kTableFrom = -5364662400;  // 1800-01-01 00:00 UTC
constexpr std::int64_t kTableTo = 7258118400;     // 2200-01-01 00:00 UTC

class SystemZoneHistory final : public ZoneHistory {
public:
    explicit SystemZoneHistory(CctzZone zone)
        : zone_(std::move(zone)),
          table_(TableZone(zone_.Name(), zone_.Territory(), ZoneTransitions(zone_, kTableFrom, kTableTo))) {}

    ClockState StateAt(std::int64_t unixSeconds) const override {
        if (unixSeconds >= kTableFrom && unixSeconds < kTableTo) return table_->StateAt(unixSeconds);
        return zone_.StateAt(unixSeconds);
    }
    std::optional<std::int64_t> NextChangeAfter(std::int64_t unixSeconds) const override {
        return zone_.NextChangeAfter(unixSeconds);
    }
    const std::string& Name() const override { return zone_.Name(); }
    const std::string& Territory() const override { return zone_.Territory(); }

private:
    CctzZone zone_;
    std::shared_ptr<const ZoneHistory> table_;
};

// The fields of a line split at any run of the separator.
std::vector<std::string_view> Fields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == separator) {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find(separator, i), line.size());
        fields.push_back(line.substr(i, end - i));
        i = end;
    }
    return fields;
}

// What the database says besides the zones themselves: which names it has, what old
// names link to, and the country of each zone.
class ZoneDatabase {
public:
    ZoneDatabase() {
        const char* dir = std::getenv("TZDIR");
        const std::string folder = dir && *dir ? dir : "/usr/share/zoneinfo";
        std::string line;
        // "Z name ..." is a zone, "L target name" a name linked to one.
        std::ifstream source(folder + "/tzdata.zi");
        while (std::getline(source, line)) {
            // Most lines are rules ("R ..."): passed over unsplit.
            if (line.size() < 2 || (line[0] != 'Z' && line[0] != 'L') || line[1] != ' ') continue;
            const auto f = Fields(line, ' ');
            if (f.size() >= 2 && f[0] == "Z") names_.emplace(f[1]);
            if (f.size() >= 3 && f[0] == "L") {
                names_.emplace(f[2]);
                links_.emplace(f[2], f[1]);
            }
        }
        // "code<TAB>coordinates<TAB>zone[<TAB>comment]"
        std::ifstream countries(folder + "/zone.tab");
        while (std::getline(countries, line)) {
            if (line.empty() || line[0] == '#') continue;
            const auto f = Fields(line, '\t');
            if (f.size() >= 3) territories_.emplace(f[2], f[0]);
        }
    }

    bool Has(std::string_view name) const {
        // Without the list every name of the right form is tried, but for the
        // computer's own zone and the template of POSIX rules: no place's.
        if (names_.empty()) return name != "localtime" && name != "posixrules";
        return names_.find(name) != names_.end();
    }

    std::string TerritoryOf(std::string_view name) const {
        if (const auto it = territories_.find(name); it != territories_.end()) return it->second;
        if (const auto link = links_.find(name); link != links_.end()) {
            if (const auto it = territories_.find(link->second); it != territories_.end()) return it->second;
        }
        return {};
    }

private:
    std::set<std::string, std::less<>> names_;
    std::map<std::string, std::string, std::less<>> links_;
    std::map<std::string, std::string, std::less<>> territories_;
};

const ZoneDatabase& Database() {
    static const ZoneDatabase database;
    return database;
}

}  // namespace

std::shared_ptr<const ZoneHistory> SystemZone(std::string_view name) {
    if (!IsZoneName(name)) return nullptr;
    static std::shared_mutex mutex;
    static std::map<std::string, std::shared_ptr<const ZoneHistory>, std::less<>> loaded;
    {
        const std::shared_lock lock(mutex);
        if (const auto it = loaded.find(name); it != loaded.end()) return it->second;
    }
    const ZoneDatabase& database = Database();
    if (!database.Has(name)) return nullptr;
    cctz::time_zone zone;
    if (!cctz::load_time_zone(std::string(name), &zone)) return nullptr;
    auto history =
        std::make_shared<const SystemZoneHistory>(CctzZone(std::string(name), database.TerritoryOf(name), zone));
    const std::unique_lock lock(mutex);
    return loaded.emplace(std::string(name), std::move(history)).first->second;
}

}  // namespace lunovid::zones
