// SPDX-License-Identifier: GPL-3.0-or-later
// The small world atlas of tests/places/data, read as the build reads the real one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_tsv.h"

namespace lunovid::places::test {

inline const std::string kFixture = LUNOVID_TEST_DATA;

inline std::vector<AtlasPlace> FixturePlaces() {
    AtlasTsv tsv = ReadAtlasTsv(kFixture);
    EXPECT_EQ(tsv.error, "");
    TellApart(tsv.places);
    return tsv.places;
}

}  // namespace lunovid::places::test
