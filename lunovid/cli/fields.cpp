// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lunovid::cli {

namespace {

// A whole number written with minDigits to maxDigits digits and nothing else.
std::optional<int> ParseDigits(const std::string& s, int minDigits, int maxDigits) {
    // The length is checked before any digit is added up. The callers here allow at most 4 digits,
    // so v stays within 9999 and cannot overflow; a minimum of 1 turns empty text away.
    const int n = static_cast<int>(s.size());
    if (n < minDigits || n > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text made of blanks alone leaves here, before substr could be given npos as its start.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<lunar::LocalDateTime> ParseDate(const std::string& text) {
    const std::string s = Trim(text);
    const auto p1 = s.find('.');
    // Without a first dot the search starts at npos and finds nothing; p1 + 1 would wrap round to
    // 0 instead.
    const auto p2 = s.find('.', p1 == std::string::npos ? p1 : p1 + 1);
    if (p1 == std::string::npos || p2 == std::string::npos) return std::nullopt;
    const auto d = ParseDigits(s.substr(0, p1), 1, 2);
    const auto m = ParseDigits(s.substr(p1 + 1, p2 - p1 - 1), 1, 2);
    const auto y = ParseDigits(s.substr(p2 + 1), 4, 4);
    if (!d || !m || !y) return std::nullopt;
    // Only the shape has been checked: 31.02.1990 passes and is returned as it stands, with the
    // time set to 00:00. A third dot falls into the year text and is refused there.
    return lunar::LocalDateTime{*y, *m, *d, 0, 0};
}

std::optional<std::pair<int, int>> ParseTime(const std::string& text) {
    const std::string s = Trim(text);
    const auto colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto h = ParseDigits(s.substr(0, colon), 1, 2);
    const auto m = ParseDigits(s.substr(colon + 1), 2, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    return std::make_pair(*h, *m);
}

std::optional<double> ParseZone(const std::string& text, bool decimalComma) {
    std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    const auto colon = s.find(':');
    if (colon == std::string::npos) return ParseDecimal(s, decimalComma);
    // The sign is kept apart from the hours because an int has no negative zero: -0:30 must give
    // -0.5, not 0.5.
    double sign = 1.0;
    if (s[0] == '+' || s[0] == '-') {
        sign = s[0] == '-' ? -1.0 : 1.0;
        s.erase(0, 1);
    }
    // The colon is looked up again since erasing a sign moves it. For -03:30 the hours are 3 and
    // the minutes 30, so the result is -(3 + 30 / 60.0) = -3.5.
    const auto h = ParseDigits(s.substr(0, s.find(':')), 1, 2);
    const auto m = ParseDigits(s.substr(s.find(':') + 1), 2, 2);
    if (!h || !m || *m > 59) return std::nullopt;
    return sign * (*h + *m / 60.0);
}

std::optional<double> ParseDecimal(const std::string& text, bool decimalComma) {
    std::string s = Trim(text);
    // One sign at most: "+-5" is no number.
    if (!s.empty() && s[0] == '+') {
        // std::from_chars takes a leading minus but no plus, so the plus is removed by hand.
        s.erase(0, 1);
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) return std::nullopt;
    }
    if (decimalComma) std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The fixed format stops at the e of 1e3, which leaves end short of the text and refuses it.
    // The finite test is for inf and nan, which from_chars reads as numbers.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseLunarDay(const std::string& text) {
    const std::string s = Trim(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A minus is parsed and then fails the range; a plus is refused by from_chars itself.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 30) return std::nullopt;
    return v;
}

}  // namespace lunovid::cli
