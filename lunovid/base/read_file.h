// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the small files a user may edit or point us at (the place list, a data
// folder's files), so that no file can hang the program or fill its memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace lunovid::base {

// A file that could not be read: which, and why (by kind, so that each front end can word
// it in its own language).
struct FileProblem {
    enum class Kind { CannotOpen, NotARegularFile, TooBig, TooManyLines, ReadFailed };
    Kind kind = Kind::CannotOpen;
    int error = 0;          // errno for CannotOpen and ReadFailed
    std::size_t limit = 0;  // bytes for TooBig, lines for TooManyLines
    std::string path;
};

// The whole file when it is a regular file of at most maxBytes. A FIFO, a device or a
// folder is refused before anything is read from it.
std::variant<std::string, FileProblem> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// The number of lines of a text whose lines end at CR LF, LF or CR: what a line number
// counts to.
std::size_t CountLines(std::string_view text);

// "is not a regular file", "cannot be opened: No such file or directory", ... in English.
std::string Describe(const FileProblem& p);

}  // namespace lunovid::base
