// SPDX-License-Identifier: GPL-3.0-or-later
// CSV records as RFC 4180 has them (a quoted field may hold the separator, quotes and
// line breaks), with "," or ";" as the separator, in UTF-8 or Windows-1251.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace lunovid::cli {

// Splits one record held in a single line.
std::vector<std::string> SplitCsv(const std::string& line, char separator = ',');
// Joins fields, quoting those that hold the separator, a quote or a line break.
std::string JoinCsv(const std::vector<std::string>& fields, char separator = ',');
// One field as JoinCsv writes it, appended to out.
void AppendCsvField(std::string& out, std::string_view field, char separator);

// ',' or ';': the one that separates more fields of the header line (',' on a tie).
char DetectSeparator(std::string_view headerLine);


// Reads records one by one from the bytes of `head` followed by the rest of `in`.
class CsvReader {
public:
    CsvReader(std::string head, std::istream& in) : head_(std::move(head)), in_(in) {}
    void SetSeparator(char separator) { separator_ = separator; }

    struct Record {
        std::vector<std::string> fields;
        int line = 0;               // where the record begins, from 1
        bool unclosedQuote = false; // the input ended inside a quoted field
    };
    // The next record that is not a blank line; false at the end of the input.
    bool Next(Record& record);
    // The raw first line (for finding the separator) without consuming it.
    std::string PeekLine();
    bool ReadFailed() const { return in_.bad(); }

private:
    int Get();
    int Peek();

    std::string head_;
    std::size_t pos_ = 0;
    std::istream& in_;
    char separator_ = ',';
    int line_ = 1;
};

}  // namespace lunovid::cli
