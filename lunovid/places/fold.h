// SPDX-License-Identifier: GPL-3.0-or-later
// Place names as the search compares them.
#pragma once

#include <string>
#include <string_view>

namespace lunovid::places {

// Lower case (Latin and Cyrillic), ё read as е, apostrophes dropped, hyphens and other
// punctuation read as a space, runs of spaces as one, no space at either end. Bytes
// that are not UTF-8 are dropped.
std::string FoldName(std::string_view utf8);

// The first two letters of a folded name (the part of the atlas that holds it), or
// empty when it has fewer.
std::string PartKey(std::string_view folded);

}  // namespace lunovid::places
