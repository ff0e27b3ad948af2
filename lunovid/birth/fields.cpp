// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields.h"

#include <cmath>

#include "lunovid/base/text.h"
#include "lunovid/places/place_list.h"

namespace lunovid::birth {

namespace {

// Turns the typed text of a birth's fields into numbers, or into nothing when its form is wrong.
// Dates, times, lunar days and zones with a colon are cut into pieces that Digits must accept
// whole, so a blank or letter inside a piece rejects the text. Degrees go to the place list's
// coordinate reader, and a zone without a colon goes through ReadDegrees as hours. The readers
// share no state and may be called in any order.
bool Digit(char c) { return c >= '0' && c <= '9'; }

// A whole number written with minDigits to maxDigits digits and nothing else.
std::optional<int> Digits(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
    // The length check also turns away empty pieces, since the callers ask for at least one digit,
    // and it keeps v far from overflow: they allow four digits at most.
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (!Digit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::optional<lunar::LocalDateTime> ReadDate(std::string_view text) {
    const std::string_view s = base::TrimBlanks(text);
    const auto p1 = s.find('.');
    if (p1 == std::string_view::npos) return std::nullopt;
    const auto p2 = s.find('.', p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    const auto d = Digits(s.substr(0, p1), 1, 2);
    const auto m = Digits(s.substr(p1 + 1, p2 - p1 - 1), 1, 2);
    // Whatever follows the second dot must be exactly four digits, so 1.2.90 and 1.2.1990.5 both
    // give nothing.
    const auto y = Digits(s.substr(p2 + 1), 4, 4);
    if (!d || !m || !y) return std::nullopt;
    return lunar::LocalDateTime{*y, *m, *d, 0, 0};
}

std::optional<TimeOfDay> ReadTime(std::string_view text) {
    const std::string_view s = base::TrimBlanks(text);
    std::optional<int> h, m;
    const auto sep = s.find_first_of(":.");
    if (sep != std::string_view::npos) {
        h = Digits(s.substr(0, sep), 1, 2);
        m = Digits(s.substr(sep + 1), 1, 2);
    } else if (s.size() <= 2) {
        // An empty text comes here too and fails in Digits.
        h = Digits(s, 1, 2);
        m = 0;
    } else {
        // 930 and 1030: the last two digits are the minutes.
        h = Digits(s.substr(0, s.size() - 2), 1, 2);
        m = Digits(s.substr(s.size() - 2), 2, 2);
    }
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    return TimeOfDay{*h, *m};
}

std::optional<int> ReadZoneMinutes(std::string_view text, bool decimalComma) {
    std::string_view s = base::TrimBlanks(text);
    int sign = 1;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        sign = s[0] == '-' ? -1 : 1;
        s.remove_prefix(1);
    }
    if (const auto colon = s.find(':'); colon != std::string_view::npos) {
        const auto h = Digits(s.substr(0, colon), 1, 2);
        const auto m = Digits(s.substr(colon + 1), 2, 2);
        if (!h || !m || *m > 59) return std::nullopt;
        // The sign covers hours and minutes together: -3:30 is -(3 * 60 + 30) = -210.
        return sign * (*h * 60 + *m);
    }
    // Hours with an optional fraction; one sign at most ("+-5" is none).
    if (s.empty() || !Digit(s[0])) return std::nullopt;
    const auto hours = ReadDegrees(s, decimalComma);
    if (!hours || *hours > 99.0) return std::nullopt;
    // Rounded to the nearest minute: 5.5 gives 330, and 5.33 gives 319.8, so 320.
    return sign * static_cast<int>(std::lround(*hours * 60.0));
}

std::optional<double> ReadDegrees(std::string_view text, bool decimalComma) {
    if (!decimalComma && text.find(',') != std::string_view::npos) return std::nullopt;
    return places::ReadCoordinate(text);
}

std::optional<int> ReadLunarDay(std::string_view text) {
    std::string_view s = base::TrimBlanks(text);
    int sign = 1;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        sign = s[0] == '-' ? -1 : 1;
        s.remove_prefix(1);
    }
    const auto v = Digits(s, 1, 3);
    if (!v) return std::nullopt;
    return sign * *v;
}

}  // namespace lunovid::birth
