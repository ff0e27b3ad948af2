// SPDX-License-Identifier: GPL-3.0-or-later
#include "fold.h"

#include <algorithm>

#include "lunovid/base/text.h"

namespace lunovid::places {

namespace {

// The next code point of s from i on (i moves past it), or -1 for a byte that does
// not begin a valid UTF-8 sequence (i moves past that byte alone) and for a sequence
// that encodes no character (a surrogate, a number past U+10FFFF).
long NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return -1;
    }
    long c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t >> 6) != 0x2) {
            ++i;
            return -1;
        }
        c = (c << 6) | (t & 0x3F);
    }
    i += length;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

long Lower(long c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs capital and small letters, even then odd, but for the
        // run 0x139-0x148 and 0x179-0x17E, where the capital is odd.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddCapitals ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    if (c == 0x178) return 0xFF;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x460 && c <= 0x4BF && c % 2 == 0) return c + 1;
    if (c >= 0x4D0 && c <= 0x4FF && c % 2 == 0) return c + 1;
    return c;
}

bool IsLetterOrDigit(long c) {
    if (c >= '0' && c <= '9') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c < 0x80) return false;
    // Punctuation and spaces of Latin-1 and the general punctuation block read as spaces.
    if (c <= 0xBF) return false;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x206F) return false;
    if (c == 0x3000 || c == 0xFF0C) return false;
    return true;
}

bool IsApostrophe(long c) {
    return c == '\'' || c == '`' || c == 0x2018 || c == 0x2019 || c == 0x02BC || c == 0x02B9 || c == 0xB4;
}

}  // namespace

std::string FoldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < utf8.size();) {
        long c = NextCodePoint(utf8, i);
        if (c < 0 || IsApostrophe(c)) continue;
        c = Lower(c);
        if (c == 0x451) c = 0x435;  // ё
        if (!IsLetterOrDigit(c)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        base::AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

std::string PartKey(std::string_view folded) {
    std::size_t i = 0;
    for (int letters = 0; letters < 2; ++letters) {
        if (i >= folded.size()) return {};
        NextCodePoint(folded, i);
    }
    return std::string(folded.substr(0, i));
}

TypoMeter::TypoMeter(std::string_view foldedQuery, int limit) : limit_(std::max(0, limit)) {
    for (std::size_t i = 0; i < foldedQuery.size();)
        if (const long c = NextCodePoint(foldedQuery, i); c >= 0) query_ += static_cast<char32_t>(c);
}

int TypoMeter::Edits(std::string_view folded) {
    const auto n = static_cast<int>(query_.size());
    const int over = limit_ + 1;
    // A name longer than the query by more than the limit is farther: stop reading it.
    name_.clear();
    for (std::size_t i = 0; i < folded.size();) {
        if (static_cast<int>(name_.size()) > n + limit_) return over;
        if (const long c = NextCodePoint(folded, i); c >= 0) name_ += static_cast<char32_t>(c);
    }
    const auto m = static_cast<int>(name_.size());
    if (std::abs(m - n) > limit_) return over;
    // The optimal string alignment distance, only within limit_ of the diagonal (cells
    // farther off need more edits than the limit).
    for (auto& row : rows_) row.assign(static_cast<std::size_t>(m) + 1, over);
    std::vector<int>*before = &rows_[0], *last = &rows_[1], *row = &rows_[2];
    for (int j = 0; j <= std::min(m, limit_); ++j) (*last)[static_cast<std::size_t>(j)] = j;
    for (int i = 1; i <= n; ++i) {
        std::fill(row->begin(), row->end(), over);
        if (i <= limit_) (*row)[0] = i;
        int best = (*row)[0];
        for (int j = std::max(1, i - limit_); j <= std::min(m, i + limit_); ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const bool same = query_[static_cast<std::size_t>(i - 1)] == name_[uj - 1];
            int d = std::min({(*last)[uj] + 1, (*row)[uj - 1] + 1, (*last)[uj - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && query_[static_cast<std::size_t>(i - 1)] == name_[uj - 2] &&
                query_[static_cast<std::size_t>(i - 2)] == name_[uj - 1])
                d = std::min(d, (*before)[uj - 2] + 1);
            (*row)[uj] = std::min(d, over);
            best = std::min(best, (*row)[uj]);
        }
        if (best > limit_) return over;
        std::vector<int>* used = before;
        before = last;
        last = row;
        row = used;
    }
    return std::min((*last)[static_cast<std::size_t>(m)], over);
}

}  // namespace lunovid::places
