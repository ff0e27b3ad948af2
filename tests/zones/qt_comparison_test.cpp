// SPDX-License-Identifier: GPL-3.0-or-later
// The zones of places over cctz against the same answers from QTimeZone, as the
// program gave them before, for every zone a place list may name: offsets each month
// of 1900-2100 and round every change, and the readings of the clock round every change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cstdio>
#include <map>
#include <set>

#include "lunovid/zones/system_zone.h"
#include "qt_zones.h"
#include "sweep.h"

namespace lunovid::zones {
namespace {

using test::kFrom1900;
using test::kTo2101;

// Each shard is a test of its own, so that the sweep spreads over the cores.
constexpr int kShards = 4;

bool FormerUssr(const std::string& territory) {
    static const std::set<std::string> republics = {"RU", "UA", "BY", "KZ", "UZ", "KG", "TJ", "TM",
                                                    "AZ", "GE", "AM", "MD", "LV", "LT", "EE"};
    return republics.count(territory) != 0;
}

std::string DateText(std::int64_t unixSeconds) {
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

// The differences that are decided in favour of the zone database, by kind, with the
// span of moments where they occur.
struct Decided {
    int count = 0;
    std::int64_t first = 0, last = 0;
    void Add(std::int64_t t) {
        first = count == 0 ? t : std::min(first, t);
        last = count == 0 ? t : std::max(last, t);
        ++count;
    }
};

class ZoneComparison {
public:
    ZoneComparison(const std::string& name, const QTimeZone& qt, std::shared_ptr<const ZoneHistory> ours)
        : name_(name), qt_(qt), ours_(std::move(ours)) {}

    void State(std::int64_t t) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
        const ClockState s = ours_->StateAt(t);
        ASSERT_EQ(s.offsetSeconds, qt_.offsetFromUtc(at)) << name_ << " " << DateText(t);
        if (s.summerTime != qt_.isDaylightTime(at)) {
            ASSERT_TRUE(SummerAtQtStandard(t)) << name_ << " " << DateText(t) << " summer " << s.summerTime;
            decided_["the database's summer time at the offset Qt takes for standard"].Add(t);
        }
    }

    void Reading(const lunar::LocalDateTime& local) {
        const auto qt = qtzones::ZoneOfPlace(QString::fromStdString(name_), local);
        ASSERT_TRUE(qt);
        const PlaceZone ours = ZoneOfPlace(*ours_, local);
        const std::string where = name_ + " " + lunar::IsoText(local);
        ASSERT_EQ(ours.name, name_);
        ASSERT_EQ(ours.offsetMinutes, qt->offsetMinutes) << where;
        ASSERT_EQ(static_cast<int>(ours.kind), static_cast<int>(qt->kind)) << where;
        if (ours.summerTime != qt->summerTime) {
            ASSERT_TRUE(SummerAtQtStandard(Instant(local, ours))) << where;
            decided_["the database's summer time at the offset Qt takes for standard"].Add(ReadingSeconds(local));
        }
        if (ours.uncertain != qt->uncertain) {
            // Qt finds the country of a zone.tab name only; an old name (W-SU,
            // Europe/Kiev) has here the country of the zone it links to.
            ASSERT_TRUE(ours.uncertain && qt_.territory() == QLocale::AnyTerritory && FormerUssr(ours_->Territory()))
                << where;
            decided_["before 1970 in the former USSR under an old name"].Add(ReadingSeconds(local));
        }
    }

    // The lunar calendar's view: hours at a moment of universal time, to the millisecond.
    void Hours(std::int64_t unixMilliseconds) {
        if (!qtHours_) qtHours_ = *qtzones::ZoneHistory(QString::fromStdString(name_));
        if (!oursHours_) oursHours_ = ZoneAtOf(ours_);
        const double mjd = 40587.0 + unixMilliseconds / 86400000.0;
        ASSERT_EQ(oursHours_(mjd), qtHours_(mjd)) << name_ << " " << unixMilliseconds;
    }

    void Report() const {
        for (const auto& [what, d] : decided_) {
            std::printf("%s: %s, %d checks, %s..%s\n", name_.c_str(), what.c_str(), d.count, DateText(d.first).c_str(),
                        DateText(d.last).c_str());
        }
    }

private:
    // Qt counts summer time only above a standard offset it guesses; the database
    // flags it itself, also where summer time kept the offset (Argentina 1999, Samara
    // 1991, France 1941-45 and others).
    bool SummerAtQtStandard(std::int64_t t) const {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
        return ours_->SummerTimeAt(t) && !qt_.isDaylightTime(at) && qt_.standardTimeOffset(at) == qt_.offsetFromUtc(at);
    }

    // The moment whose summer-time flag ZoneOfPlace reports.
    std::int64_t Instant(const lunar::LocalDateTime& local, const PlaceZone& z) const {
        const std::int64_t reading = ReadingSeconds(local);
        if (z.kind == LocalTimeKind::Skipped) return reading - 86400;
        for (const int o : {ours_->OffsetAt(reading - 86400), ours_->OffsetAt(reading + 86400)}) {
            if (o / 60 == z.offsetMinutes && ours_->OffsetAt(reading - o) == o) return reading - o;
        }
        ADD_FAILURE() << name_ << " " << lunar::IsoText(local) << ": no offset fits";
        return reading;
    }

    std::string name_;
    const QTimeZone& qt_;
    std::shared_ptr<const ZoneHistory> ours_;
    lunar::ZoneAt qtHours_, oursHours_;
    std::map<std::string, Decided> decided_;
};

class QtComparison : public ::testing::TestWithParam<int> {};

TEST_P(QtComparison, SameOffsetsAndReadingsAsQt) {
    const auto names = test::EveryZoneName();
    ASSERT_GT(names.size(), 500u);
    const auto months = test::EveryMonth();
    for (std::size_t i = GetParam(); i < names.size(); i += kShards) {
        const std::string& name = names[i];
        const QTimeZone qt(QByteArray::fromStdString(name));
        const auto ours = SystemZone(name);
        ASSERT_TRUE(qt.isValid()) << name;
        ASSERT_TRUE(ours) << name;
        if (qt.territory() != QLocale::AnyTerritory) {
            EXPECT_EQ(ours->Territory(), QLocale::territoryToCode(qt.territory()).toStdString()) << name;
        }
        ZoneComparison compare(name, qt, ours);
        for (const std::int64_t t : months) {
            compare.State(t);
            if (HasFatalFailure()) return;
        }
        // Every change either side sees, a second and a millisecond either side, and
        // the readings round it.
        std::set<std::int64_t> changes;
        for (const Transition& t : ZoneTransitions(*ours, kFrom1900, kTo2101)) changes.insert(t.fromUnixSeconds);
        changes.erase(kFrom1900);
        for (const QTimeZone::OffsetData& t : qt.transitions(QDateTime::fromSecsSinceEpoch(kFrom1900, Qt::UTC),
                                                             QDateTime::fromSecsSinceEpoch(kTo2101, Qt::UTC)))
            changes.insert(t.atUtc.toSecsSinceEpoch());
        for (const std::int64_t t : changes) {
            for (const std::int64_t d : {-1, 0, 1}) compare.State(t + d);
            for (const std::int64_t ms : {-1, 0, 1}) compare.Hours(t * 1000 + ms);
            for (const auto& local : test::ReadingsRoundChange(t, ours->OffsetAt(t - 1), ours->OffsetAt(t)))
                compare.Reading(local);
            if (HasFatalFailure()) return;
        }
        compare.Report();
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, QtComparison, ::testing::Range(0, kShards));

}  // namespace
}  // namespace lunovid::zones
