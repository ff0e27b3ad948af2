// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <array>

namespace lunovid::cli {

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
