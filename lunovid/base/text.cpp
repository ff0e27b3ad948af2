// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace lunovid::base {

namespace {

// The upper half of Windows-1251 as Unicode code points; 0x98 is undefined.
constexpr std::array<char16_t, 64> kCp1251From80{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// One code point from UTF-8 at text[i]; invalid bytes give U+FFFD and one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // IsUtf8 checks just this sequence. At the end of text substr is shorter than asked, so a cut
    // sequence fails too. Skipping one byte lets a valid sequence start at the very next byte.
    if (extra < 0 || !IsUtf8(text.substr(i, static_cast<std::size_t>(extra) + 1))) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload of a lead byte: 0x1F, 0x0F or 0x07. For D0 96, 0x10 shifted left
    // by 6 and joined with 0x16 is 0x416.
    char32_t value = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    return value;
}

}  // namespace

bool IsUtf8(std::string_view text, bool cutEndAllowed) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80,
            // and is refused as overlong.
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        char32_t value = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) return cutEndAllowed;
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            value = (value << 6) | (d & 0x3F);
        }
        // F4 90 80 80 would give 0x110000, past the last code point; surrogates are not characters
        // in UTF-8.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c >= 0xC0) {
            // The letters 0xC0 to 0xFF lie in Unicode in the same order: 0xE6 gives 0x0410 + 0x26
            // = 0x0436.
            AppendUtf8(out, 0x0410 + (c - 0xC0));  // А..я
        } else {
            AppendUtf8(out, kCp1251From80[c - 0x80]);
        }
    }
    return out;
}

std::string DecodeLine(std::string_view bytes) { return IsUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes); }

TextKind JudgeText(std::string_view bytes) {
    if (IsUtf8(bytes)) return TextKind::Utf8;
    // Bytes D0 96 D0 96 E9 count 2 sequences and 1 stray and so read as UTF-8; C6 F3 EA counts 3
    // strays and reads as Windows-1251.
    std::size_t sequences = 0, stray = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(bytes, i);
        // U+FFFD written out in the text as EF BF BD takes 3 bytes and counts as a sequence;
        // U+FFFD after an advance of one byte is a stray byte. ASCII counts as neither.
        if (c == 0xFFFD && !(i - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) {
            ++stray;
        } else if (i - start > 1) {
            ++sequences;
        }
    }
    // Russian text in Windows-1251 is letters of 0xC0..0xFF one after another, which are
    // never sequences of UTF-8; UTF-8 with a stray byte is sequences but for that byte.
    if (sequences > stray) return TextKind::MostlyUtf8;
    // A tie lands here too. 0x98 is looked for after the UTF-8 test because in UTF-8 it can be a
    // continuation byte.
    return bytes.find('\x98') != std::string_view::npos ? TextKind::Cp1251Undefined : TextKind::Cp1251;
}

std::string DecodeAs(std::string_view bytes, TextKind kind) {
    switch (kind) {
        case TextKind::Utf8:
            if (IsUtf8(bytes)) return std::string(bytes);
            [[fallthrough]];  // a part of a record judged whole may end inside a sequence
        case TextKind::MostlyUtf8: {
            std::string out;
            out.reserve(bytes.size() + 8);
            for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, NextCodePoint(bytes, i));
            return out;
        }
        case TextKind::Cp1251:
        case TextKind::Cp1251Undefined:
            break;
    }
    return Cp1251ToUtf8(bytes);
}

std::string_view TrimBlanks(std::string_view text) {
    // Compared as unsigned: in a signed char the bytes of Cyrillic letters are negative and would
    // pass as blanks. The view returned points into the caller's text, and is empty when that is
    // blank throughout.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return text.substr(b, e - b);
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out += NextCodePoint(text, i);
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int EditDistance(std::string_view a, std::string_view b) {
    const std::u32string x = ToCodePoints(a), y = ToCodePoints(b);
    // One row of the distance table: before pass i, row[j] is the distance from the first i - 1
    // characters of x to the first j of y. For кот and кит the rows are 0123, 1012, 2112, 3221, so
    // the answer is 1.
    std::vector<int> row(y.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        // row[j - 1] is already overwritten when row[j] needs its old value, so diagonal carries
        // it over.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

std::string Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t shown = 0, i = 0;
    while (i < text.size() && shown < limit) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        // A byte that could not be decoded is shown by its own value, such as \xE9, and not as the
        // U+FFFD it decodes to.
        if (c == 0xFFFD && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[start]));
            out += buf;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            out += buf;
        } else {
            AppendUtf8(out, c);
        }
        // An escape such as \x1B is four characters wide but counts as one toward limit.
        ++shown;
    }
    // Input remains, so the text was cut; a text of exactly limit characters gets no ellipsis.
    if (i < text.size()) out += "…";
    return out;
}

}  // namespace lunovid::base
