// SPDX-License-Identifier: GPL-3.0-or-later
// CSV records as RFC 4180 has them (a quoted field may hold the separator, quotes and
// line breaks), with "," or ";" as the separator, read as leniently as spreadsheets
// read them: a quote opens a quoted field only as the field's first character, anywhere
// else it is text. Every record is bounded, so that no input can fill the memory.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace lunovid::cli {

// A record longer than this is cut there, and the rest of its line skipped.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;
// An input with no line end this far after a record too long is not lines of text:
// reading stops there.
inline constexpr std::size_t kMaxSkippedBytes = 16 * 1024 * 1024;

// How a CSV the program writes is laid out: for programs, "," and decimal points; for a
// spreadsheet in a Russian locale (LibreOffice Calc, Excel), ";", decimal commas and
// UTF-8 with a byte-order mark, which both open as UTF-8 and which holds every name.
struct CsvFlavour {
    char separator = ',';
    bool decimalComma = false;
    bool bom = false;
    static CsvFlavour Plain() { return {}; }
    static CsvFlavour Spreadsheet() { return {';', true, true}; }
};
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Splits one line into fields, quotes read as CsvReader reads them; a quoted field not
// closed on the line runs to its end.
std::vector<std::string> SplitCsv(std::string_view line, char separator = ',');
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
    // Fields after the first `count` of a record are counted, not kept.
    void SetMaxFields(std::size_t count) { maxFields_ = count; }

    enum class Problem {
        None,
        // A quoted field is not closed before the end of the input, nor within
        // kMaxRecordBytes: the record ends at the end of its first line (its quotes read
        // as text) and the lines after it are read again as records of their own.
        UnclosedQuote,
        TooLong,  // longer than kMaxRecordBytes: the fields read up to there
        NotText,  // it holds a NUL byte
    };
    struct Record {
        std::vector<std::string> fields;  // at most the maximum set
        std::size_t fieldCount = 0;       // every field of the record
        int line = 0;                     // where the record begins, from 1
        Problem problem = Problem::None;
    };
    // The next record that is not a blank line; false at the end of the input, or where
    // reading stopped.
    bool Next(Record& record);
    // The raw first line (for finding the separator) without consuming it.
    std::string PeekLine();
    // The line of the record after which no line end came within kMaxSkippedBytes, where
    // reading stopped; 0 when it did not stop.
    int StoppedAfterLine() const { return stoppedAfter_; }

private:
    int Take();  // the next byte, kept in the record's raw bytes
    int Peek();
    int GetByte();
    // Skips the rest of a line; false when no line end came within kMaxSkippedBytes.
    bool SkipLine();
    // A record whose quoted field never closes: its first line alone.
    void CutAtFirstLine(Record& record);
    void EndTooLong(Record& record, bool quoted, std::string& field, int c);
    void AddField(Record& record, std::string& field);

    std::string head_;
    std::size_t pos_ = 0;
    std::istream& in_;
    char separator_ = ',';
    std::size_t maxFields_ = std::numeric_limits<std::size_t>::max();
    int line_ = 1;
    int stoppedAfter_ = 0;
    std::string raw_;  // the bytes of the record being read
};

}  // namespace lunovid::cli
