// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output written in whole lines: several programs appending to one file keep
// each other's lines whole.
#pragma once

#include <streambuf>
#include <vector>

namespace lunovid::cli {

// Output to a file descriptor through a buffer that is handed to the system only up to
// its last line end: each write(2) holds whole lines, so that appends of several
// processes to one file opened with O_APPEND (">>") never tear a line. A line longer
// than the buffer makes it grow. A flush writes everything, a line not yet ended too.
class LineOutput : public std::streambuf {
public:
    explicit LineOutput(int fd, std::size_t capacity = 64 * 1024);
    ~LineOutput() override;
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes the first `bytes` of what is buffered and keeps the rest; errno set on failure.
    bool WriteOut(std::size_t bytes);

    int fd_;
    std::vector<char> buffer_;
};

}  // namespace lunovid::cli
