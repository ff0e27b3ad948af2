// SPDX-License-Identifier: GPL-3.0-or-later
// Place names as the search compares them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lunovid::places {

// Lower case (Latin and Cyrillic), ё read as е, apostrophes dropped, hyphens and other
// punctuation read as a space, runs of spaces as one, no space at either end. Bytes
// that are not UTF-8 are dropped.
std::string FoldName(std::string_view utf8);

// The first two letters of a folded name (the part of the atlas that holds it), or
// empty when it has fewer.
std::string PartKey(std::string_view folded);

// How many edits (a letter added, dropped or changed, two neighbours swapped) turn a
// folded typed text into a folded name, counted up to a limit: the measure of a typo.
class TypoMeter {
public:
    TypoMeter(std::string_view foldedQuery, int limit);
    int Limit() const { return limit_; }
    std::size_t Letters() const { return query_.size(); }
    // The edits from the query to `folded`, or Limit() + 1 when there are more.
    int Edits(std::string_view folded);

private:
    std::u32string query_, name_;
    std::vector<int> rows_[3];  // the rows before the last, the last and this one
    int limit_;
};

}  // namespace lunovid::places
