// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <tuple>

#include "lunovid/zones/system_zone.h"
#include "lunovid/zones/zone_history.h"
#include "lunovid/zones/zone_table.h"
#include "sweep.h"

namespace lunovid::zones {
namespace {

using test::kFrom1900;
using test::kTo2101;

// Checks the zones loaded from the system's database, first for the names that open one and then
// against the written tables. The table test loads the zones through SystemZone, writes them with
// WriteZoneTable, reads the text back with ReadZoneTable and asks both sides the same questions.
// The last test asks several threads for the same list of zones and compares their answers with a
// run on one thread.
TEST(SystemZone, OpensOnlyTheDatabaseZones) {
    for (const char* name : {"../../etc/localtime", "/etc/localtime", "Europe/../../x", "localtime", "posixrules",
                             "right/Europe/Moscow", "zone.tab", "Mars/Olympus", "Europe", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SystemZone(name), nullptr);
    }
    const auto moscow = SystemZone("Europe/Moscow");
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->Name(), "Europe/Moscow");
    EXPECT_EQ(moscow->Territory(), "RU");
    EXPECT_EQ(SystemZone("Europe/Moscow"), moscow);  // loaded once
    // An old name has the country of the zone it links to; a zone of no country none.
    EXPECT_EQ(SystemZone("Europe/Kiev")->Territory(), "UA");
    EXPECT_EQ(SystemZone("Etc/GMT+3")->Territory(), "");
}

// The web build has only the tables written from the system's zones: through the text,
// every zone must give the same answers 1900-2100.
TEST(ZoneTable, GivesTheSystemsAnswersForEveryZone) {
    const auto names = test::EveryZoneName();
    ASSERT_GT(names.size(), 500u);
    std::vector<std::shared_ptr<const ZoneHistory>> system;
    for (const std::string& name : names) {
        system.push_back(SystemZone(name));
        ASSERT_TRUE(system.back()) << name;
    }
    // Readings of 1900-01-01 look a day back.
    const std::int64_t from = kFrom1900 - 2 * 86400, to = kTo2101 + 2 * 86400;
    // The span written is two days wider at each end than the span compared. Midnight in Moscow
    // falls hours before midnight UTC, and the first entry is also asked about one second earlier.
    const ZoneTableReading table = ReadZoneTable(WriteZoneTable(system, from, to));
    const auto months = test::EveryMonth();
    ASSERT_FALSE(table.error);
    ASSERT_EQ(table.zones.size(), system.size());
    for (const auto& ours : system) {
        SCOPED_TRACE(ours->Name());
        const auto it = table.zones.find(ours->Name());
        ASSERT_NE(it, table.zones.end());
        const ZoneHistory& web = *it->second;
        EXPECT_EQ(web.Territory(), ours->Territory());
        // The lists of changes must match before the loop below runs, because it takes its moments
        // from the system's list alone.
        const auto changes = ZoneTransitions(*ours, kFrom1900, kTo2101);
        ASSERT_EQ(ZoneTransitions(web, kFrom1900, kTo2101), changes);
        // A fatal failure in here leaves only the lambda, so the loop over the changes asks
        // HasFatalFailure to stop the test.
        auto sameReading = [&](const lunar::LocalDateTime& local) {
            const PlaceZone a = ZoneOfPlace(*ours, local), b = ZoneOfPlace(web, local);
            ASSERT_EQ(std::tie(a.name, a.offsetMinutes, a.summerTime, a.uncertain, a.kind),
                      std::tie(b.name, b.offsetMinutes, b.summerTime, b.uncertain, b.kind))
                << lunar::IsoText(local);
        };
        for (const std::int64_t t : months) ASSERT_EQ(web.StateAt(t), ours->StateAt(t)) << t;
        sameReading({1900, 1, 1, 0, 0});
        sameReading({2100, 12, 31, 23, 59});
        for (const Transition& c : changes) {
            // A change holds from its own second: the second before still has the old state.
            for (const std::int64_t d : {-1, 0, 1})
                ASSERT_EQ(web.StateAt(c.fromUnixSeconds + d), ours->StateAt(c.fromUnixSeconds + d));
            // For Moscow's change from 10800 to 14400 at 481071600 these are 01:59, 02:00, 02:59
            // and 03:00, the last ordinary minute, both ends of the skipped hour and the first
            // minute after it.
            for (const auto& local :
                 test::ReadingsRoundChange(c.fromUnixSeconds, ours->OffsetAt(c.fromUnixSeconds - 1), c.offsetSeconds))
                sameReading(local);
            if (HasFatalFailure()) return;
        }
    }
}

// The batch asks from several threads at once, zones not loaded yet included: every
// thread gets the same zone and the same answers as one thread alone.
TEST(SystemZone, ManyThreadsAtOnce) {
    const auto names = test::EveryZoneName();
    using Answer = std::tuple<const ZoneHistory*, int, bool, LocalTimeKind>;
    auto answers = [&names] {
        std::vector<Answer> out;
        for (const std::string& name : names) {
            const auto zone = SystemZone(name);
            if (!zone) continue;
            for (int year = 1900; year <= 2100; year += 5) {
                // Some of these readings fall on a change: on 27 March 2005 the clocks of Berlin
                // skipped 02:30.
                for (const lunar::LocalDateTime& local :
                     {lunar::LocalDateTime{year, 3, 27, 2, 30}, lunar::LocalDateTime{year, 10, 27, 2, 30}}) {
                    const PlaceZone z = ZoneOfPlace(*zone, local);
                    // The address is only compared, to show that the threads share one zone
                    // object.
                    out.emplace_back(zone.get(), z.offsetMinutes, z.summerTime, z.kind);
                }
            }
        }
        return out;
    };
    constexpr int kThreads = 4;
    std::vector<std::vector<Answer>> got(kThreads);
    // The latch holds each thread until all four have started, so that their first requests come
    // together.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            got[i] = answers();
        });
    }
    for (auto& t : threads) t.join();
    // Run before the threads, this would load the zones and leave them nothing to load at the same
    // time.
    const std::vector<Answer> alone = answers();
    // From 1900 to 2100 in steps of 5 makes 41 years, with two readings each. A zone skipped above
    // for not loading shows here as a short count.
    EXPECT_EQ(alone.size(), names.size() * 41 * 2);
    for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(got[i] == alone) << "thread " << i;
}

}  // namespace
}  // namespace lunovid::zones
