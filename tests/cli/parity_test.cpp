// SPDX-License-Identifier: GPL-3.0-or-later
// The answers the program gave before its domain moved into plain C++, kept: a batch of
// mixed births (every latitude, 1900-2100, the horoscope columns) byte for byte, and the
// whole JSON of single births with every check date.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lunovid/cli/cli.h"

namespace lunovid::cli {
namespace {

const std::string kData = LUNOVID_TEST_DATA;
const std::string kDist = LUNOVID_DIST;

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// The build's own data folder: the table these answers were made with.
bool HaveData() { return std::filesystem::exists(kDist + "/db/bd.sqlite"); }

// The batch's answers to `input` are those of `expected`, line by line.
void ExpectBatch(const std::string& input, const std::string& expected) {
    SCOPED_TRACE(input);
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run({"--batch", kData + "/" + input, "--data", kDist}, in, out, err, "/nonexistent"), 0)
        << err.str();
    const std::string want = ReadAll(kData + "/" + expected);
    ASSERT_FALSE(want.empty());
    std::istringstream got(out.str()), wanted(want);
    int line = 0;
    for (std::string a, b; std::getline(wanted, b);) {
        std::getline(got, a);
        ++line;
        ASSERT_EQ(a, b) << "line " << line;
    }
    EXPECT_EQ(out.str().size(), want.size());
}

TEST(Parity, BatchOfMixedBirths) {
    if (!HaveData()) GTEST_SKIP() << "no data folder in " << kDist;
    ExpectBatch("parity_batch.csv", "parity_batch.out.csv");
}

// Within 58 degrees of the equator a date of 24 hours holds one moonrise at most, so the
// answers there stay as they were before every rise of a date began a lunar day: 3,000
// births at coordinates with a typed difference to Greenwich and at places of the place
// list on their civil clocks (tests/cli/make_midlatitude_births.sh).
TEST(Parity, MidLatitudeBirthsAsBefore) {
    if (!HaveData()) GTEST_SKIP() << "no data folder in " << kDist;
    ExpectBatch("midlatitude_coordinates.csv", "midlatitude_coordinates.out.csv");
    ExpectBatch("midlatitude_places.csv", "midlatitude_places.out.csv");
}

TEST(Parity, SingleBirthsWithEveryCheckDate) {
    if (!HaveData()) GTEST_SKIP() << "no data folder in " << kDist;
    std::ifstream list(kData + "/parity_births.tsv");
    int births = 0;
    for (std::string row; std::getline(list, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string f; std::getline(cells, f, '\t');) fields.push_back(f);
        ASSERT_GE(fields.size(), 3u);
        const std::string hash = fields.back();
        const int status = std::stoi(fields[fields.size() - 2]);
        std::vector<std::string> args(fields.begin(), fields.end() - 2);
        args.insert(args.end(), {"--data", kDist});
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run(args, in, out, err, "/nonexistent"), status) << row;
        char got[17];
        std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(Fnv1a64(out.str() + err.str())));
        ASSERT_EQ(got, hash) << row << "\n" << out.str().substr(0, 400);
        ++births;
    }
    EXPECT_EQ(births, 300);
}

}  // namespace
}  // namespace lunovid::cli
