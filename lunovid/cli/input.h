// SPDX-License-Identifier: GPL-3.0-or-later
// Input read straight from a file descriptor: standard input, or a file the user names.
// A failed read stays a failure with its reason instead of passing for the end of the
// input, and reading never flushes an output stream.
#pragma once

#include <array>
#include <istream>
#include <streambuf>

namespace lunovid::cli {

class FdInput : public std::streambuf {
public:
    explicit FdInput(int fd) : fd_(fd) {}
    int Fd() const { return fd_; }
    // errno of the read that failed; 0 while none has.
    int Error() const { return error_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    int error_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

// The reason a stream's reading failed (errno), -1 when it failed for a reason unknown,
// 0 when it did not fail.
int ReadError(const std::istream& in);

}  // namespace lunovid::cli
