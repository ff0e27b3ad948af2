// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <array>

namespace lunovid::cli {

namespace {

// The upper half of Windows-1251 as Unicode code points; 0x98 is undefined.
constexpr std::array<char16_t, 64> kCp1251From80{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::vector<std::string> SplitCsv(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    fields.push_back(std::move(cur));
    return fields;
}

void AppendCsvField(std::string& out, std::string_view field, char separator) {
    const char special[] = {separator, '"', '\r', '\n'};
    if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string JoinCsv(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        AppendCsvField(out, fields[i], separator);
    }
    return out;
}

char DetectSeparator(std::string_view headerLine) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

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
            AppendUtf8(out, 0x0410 + (c - 0xC0));  // А..я
        } else {
            AppendUtf8(out, kCp1251From80[c - 0x80]);
        }
    }
    return out;
}

int CsvReader::Get() {
    if (pos_ < head_.size()) return static_cast<unsigned char>(head_[pos_++]);
    const int c = in_.get();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

int CsvReader::Peek() {
    if (pos_ < head_.size()) return static_cast<unsigned char>(head_[pos_]);
    const int c = in_.peek();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

std::string CsvReader::PeekLine() {
    const std::size_t end = head_.find_first_of("\r\n", pos_);
    return head_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
}

bool CsvReader::Next(Record& record) {
    for (;;) {
        record.fields.clear();
        record.line = line_;
        record.unclosedQuote = false;
        std::string cur;
        bool quoted = false, any = false, sawQuote = false;
        int c = Get();
        if (c < 0) return false;
        for (; c >= 0; c = Get()) {
            any = true;
            if (quoted) {
                if (c == '"') {
                    if (Peek() == '"') {
                        Get();
                        cur += '"';
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++line_;
                    cur += static_cast<char>(c);
                }
                continue;
            }
            if (c == '"') {
                quoted = true;
                sawQuote = true;
            } else if (c == separator_) {
                record.fields.push_back(std::move(cur));
                cur.clear();
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && Peek() == '\n') Get();
                ++line_;
                break;
            } else {
                cur += static_cast<char>(c);
            }
        }
        record.unclosedQuote = quoted;
        const bool blank = record.fields.empty() && !sawQuote &&
                           cur.find_first_not_of(" \t") == std::string::npos;
        record.fields.push_back(std::move(cur));
        if (any && !blank) return true;
        if (c < 0) return false;
    }
}

}  // namespace lunovid::cli
