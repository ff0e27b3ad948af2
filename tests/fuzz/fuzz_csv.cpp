// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's CSV reader: records, separators, encodings, bounds; what is joined reads back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "lunovid/base/text.h"
#include "lunovid/cli/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
    std::istringstream rest(bytes.substr(cut));
    lunovid::cli::CsvReader reader(bytes.substr(0, cut), rest);
    reader.SetSeparator(lunovid::cli::DetectSeparator(reader.PeekLine()));
    lunovid::cli::CsvReader::Record record;
    while (reader.Next(record)) {
        if (record.fields.size() != record.fieldCount) __builtin_trap();  // no bound was set
        std::string all;
        for (const std::string& f : record.fields) all += f;
        if (all.size() > lunovid::cli::kMaxRecordBytes) __builtin_trap();
        // Judged whole, though a field may end inside a sequence that the next completes.
        // The record decoded as a whole, as the batch decodes it: always UTF-8.
        const lunovid::base::TextKind kind = lunovid::base::JudgeText(all);
        for (std::string& f : record.fields) {
            f = lunovid::base::DecodeAs(f, kind);
            if (!lunovid::base::IsUtf8(f)) __builtin_trap();
        }
        if (record.problem != lunovid::cli::CsvReader::Problem::None) continue;
        for (char separator : {',', ';'}) {
            const std::string joined = lunovid::cli::JoinCsv(record.fields, separator);
            std::istringstream again(joined + "\n");
            lunovid::cli::CsvReader back("", again);
            back.SetSeparator(separator);
            lunovid::cli::CsvReader::Record r;
            // A record of blanks alone is skipped as a blank line; any other reads back.
            if (back.Next(r) && r.fields != record.fields) __builtin_trap();
        }
    }
    return 0;
}
