// SPDX-License-Identifier: GPL-3.0-or-later
#include "input.h"

#include <unistd.h>

#include <cerrno>

namespace lunovid::cli {

FdInput::int_type FdInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // A failure is remembered: later calls return eof without reading again, and the reason stays
    // available to ReadError.
    if (error_ != 0) return traits_type::eof();
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        if (n <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

// The stored errno is preferred to the stream's bad state; a plain end of input gives 0.
int ReadError(const std::istream& in) {
    if (const auto* fd = dynamic_cast<const FdInput*>(in.rdbuf()); fd && fd->Error() != 0) return fd->Error();
    return in.bad() ? -1 : 0;
}

}  // namespace lunovid::cli
