// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <algorithm>

namespace lunovid::cli {

namespace {

// The fields of one line; with quotes false every quote is text.
std::vector<std::string> SplitLine(std::string_view line, char separator, bool quotes) {
    std::vector<std::string> fields;
    std::string cur;
    // fieldStart holds only before the first byte of a field, the one place where a quote can open
    // it. "a""b",c gives a"b and c; in "a"b" the last quote is text and the field is ab".
    bool quoted = false, fieldStart = true;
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
        } else if (c == separator) {
            fields.push_back(std::move(cur));
            cur.clear();
            fieldStart = true;
            continue;
        } else if (c == '"' && quotes && fieldStart) {
            quoted = true;
        } else {
            cur += c;
        }
        fieldStart = false;
    }
    // The last field has no separator after it and is added here, so an empty line gives one empty
    // field and "a," gives two.
    fields.push_back(std::move(cur));
    return fields;
}

}  // namespace

std::vector<std::string> SplitCsv(std::string_view line, char separator) { return SplitLine(line, separator, true); }

void AppendCsvField(std::string& out, std::string_view field, char separator) {
    // One pass over the bytes: find_first_of would search the four for every byte.
    const bool plain = std::none_of(field.begin(), field.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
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
    // How the line splits with a separator: its fields, and whether every quote stands
    // where quotes belong (opening a field, closing it, or doubled inside it).
    auto shape = [&](char separator) {
        std::size_t fields = 1;
        bool clean = true, quoted = false, fieldStart = true, closed = false;
        for (std::size_t i = 0; i < headerLine.size(); ++i) {
            const char c = headerLine[i];
            if (quoted) {
                if (c == '"' && i + 1 < headerLine.size() && headerLine[i + 1] == '"') {
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                    closed = true;
                }
                continue;
            }
            if (c == separator) {
                ++fields;
                fieldStart = true;
                closed = false;
                continue;
            }
            if (c == '"' && fieldStart) {
                quoted = true;
            } else if (c == '"' || closed) {
                clean = false;
            }
            fieldStart = false;
        }
        return std::make_pair(clean && !quoted, fields);
    };
    // Pairs compare by their first member first, so a split with its quotes in place beats one
    // with more fields. For a;"b,c,d" the semicolon gives (true, 2) and the comma (false, 3), as
    // its first quote stands inside a field, so ';' wins.
    return shape(';') > shape(',') ? ';' : ',';
}

int CsvReader::GetByte() {
    // The cast keeps bytes above 127 positive, so that none is taken for the -1 that marks the end
    // of the input.
    if (pos_ < head_.size()) return static_cast<unsigned char>(head_[pos_++]);
    // Straight from the buffer: nothing tied to the stream is flushed.
    const auto c = in_.rdbuf()->sbumpc();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

int CsvReader::Take() {
    const int c = GetByte();
    if (c >= 0) raw_ += static_cast<char>(c);
    return c;
}

int CsvReader::Peek() {
    if (pos_ < head_.size()) return static_cast<unsigned char>(head_[pos_]);
    const auto c = in_.rdbuf()->sgetc();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

std::string CsvReader::PeekLine() {
    // Only head_ is searched, not the stream: it must hold the whole first line, or the caller
    // gets just the part that is there.
    const std::size_t end = head_.find_first_of("\r\n", pos_);
    return head_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
}

bool CsvReader::SkipLine() {
    for (std::size_t skipped = 0; skipped <= kMaxSkippedBytes; ++skipped) {
        // GetByte and not Take, so that the skipped bytes do not pile up in raw_. The end of the
        // input counts as the end of the line.
        const int c = GetByte();
        if (c < 0) return true;
        if (c == '\n' || c == '\r') {
            if (c == '\r' && Peek() == '\n') GetByte();
            ++line_;
            return true;
        }
    }
    return false;
}

void CsvReader::AddField(Record& record, std::string& field) {
    ++record.fieldCount;
    if (record.fields.size() < maxFields_) record.fields.push_back(std::move(field));
    field.clear();
}

void CsvReader::CutAtFirstLine(Record& record) {
    const std::size_t end = raw_.find_first_of("\r\n");
    std::string_view first = raw_;
    if (end != std::string::npos) {
        first = first.substr(0, end);
        std::size_t rest = end + 1;
        if (raw_[end] == '\r') {
            if (rest < raw_.size() && raw_[rest] == '\n') {
                ++rest;
            } else if (rest == raw_.size() && Peek() == '\n') {
                // raw_ ended between the two bytes of a line end. The \n must go before head_ is
                // rebuilt, or it would be read next as an empty line and counted.
                GetByte();
            }
        }
        head_ = raw_.substr(rest) + head_.substr(pos_);
        pos_ = 0;
        // line_ has moved on with the line breaks inside the quoted field, and those lines are
        // about to be read again.
        line_ = record.line + 1;
    }
    record.fields.clear();
    record.fieldCount = 0;
    for (std::string& f : SplitLine(first, separator_, false)) AddField(record, f);
    record.problem = Problem::UnclosedQuote;
}

// A record past the size limit: a quoted field over several lines is taken for a stray
// quote and cut at its first line; anything else is reported and its line skipped.
void CsvReader::EndTooLong(Record& record, bool quoted, std::string& field, int c) {
    if (quoted && raw_.find_first_of("\r\n") != std::string::npos) {
        CutAtFirstLine(record);
        return;
    }
    AddField(record, field);
    record.problem = Problem::TooLong;
    // c is already read: if it ended the line, skipping would swallow the next one. SkipLine
    // counts the line end it finds, so line_ goes up below only when c was the line end.
    // record.line is at least 1, so stoppedAfter_ becomes nonzero and the next call of Next
    // returns false.
    if (c != '\n' && c != '\r' && !SkipLine()) stoppedAfter_ = record.line;
    if (c == '\r' && Peek() == '\n') GetByte();
    if (c == '\n' || c == '\r') ++line_;
}

bool CsvReader::Next(Record& record) {
    for (;;) {
        if (stoppedAfter_ != 0) return false;
        record.fields.clear();
        record.fieldCount = 0;
        record.line = line_;
        record.problem = Problem::None;
        raw_.clear();
        enum class State { FieldStart, Plain, Quoted, Closed } state = State::FieldStart;
        std::string cur;
        bool sawQuote = false, nul = false;
        auto keep = [&](int c) {
            if (record.fields.size() < maxFields_) cur += static_cast<char>(c);
        };
        int c = Take();
        if (c < 0) return false;
        for (; c >= 0; c = Take()) {
            // raw_ already holds c, so it is the 65537th byte of a record that ends it here.
            if (raw_.size() > kMaxRecordBytes) {
                EndTooLong(record, state == State::Quoted, cur, c);
                return true;
            }
            if (c == 0) nul = true;
            if (state == State::Quoted) {
                if (c == '"') {
                    if (Peek() == '"') {
                        Take();
                        keep('"');
                    } else {
                        state = State::Closed;
                    }
                } else {
                    // A \r\n is counted once, at its \n, though both bytes stay in the field.
                    if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
                    keep(c);
                }
                continue;
            }
            if (c == separator_) {
                AddField(record, cur);
                state = State::FieldStart;
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && Peek() == '\n') Take();
                ++line_;
                break;
            } else if (c == '"' && state == State::FieldStart) {
                state = State::Quoted;
                sawQuote = true;
            } else {
                keep(c);
                // Closed does not turn into Plain or FieldStart here: text after the closing quote
                // joins the field, and a later quote is text too.
                if (state == State::FieldStart) state = State::Plain;
            }
        }
        if (state == State::Quoted) {
            CutAtFirstLine(record);
            return true;
        }
        // A line of spaces and tabs is blank, but one holding just "" or a lone separator is a
        // record. Blank lines still move line_, so record.line stays true to the input.
        const bool blank = record.fieldCount == 0 && !sawQuote && cur.find_first_not_of(" \t") == std::string::npos;
        AddField(record, cur);
        if (nul) record.problem = Problem::NotText;
        if (!blank) return true;
        if (c < 0) return false;
    }
}

}  // namespace lunovid::cli
