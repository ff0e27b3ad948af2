// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lunovid::cli {

LineOutput::LineOutput(int fd, std::size_t capacity) : fd_(fd), buffer_(capacity) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The result of this last flush is lost, so a caller who must know of a failure flushes the stream
// beforehand.
LineOutput::~LineOutput() { sync(); }

bool LineOutput::WriteOut(std::size_t bytes) {
    std::size_t done = 0;
    bool written = true;
    while (done < bytes) {
        // One write for all of it unless the system takes less (a full disk, a signal).
        const ssize_t n = ::write(fd_, pbase() + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    const int error = errno;
    // Bytes not written, whether beyond the request or left by a failure, move to the front. With
    // 100 buffered and 80 written, 20 are kept, and the next write starts at the first of them.
    const std::size_t kept = static_cast<std::size_t>(pptr() - pbase()) - done;
    std::memmove(buffer_.data(), pbase() + done, kept);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    // setp has put the write position back to the start, so it must be moved past the kept bytes
    // or they would be overwritten.
    pbump(static_cast<int>(kept));
    errno = error;
    return written;
}

// Called when the buffer is full. With "ab" and a line end followed by "cdefg" in 8 bytes, the
// first 3 are written, the other 5 move to the front and c is stored after them.
LineOutput::int_type LineOutput::overflow(int_type c) {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    const void* lastEnd = ::memrchr(pbase(), '\n', used);
    if (lastEnd) {
        if (!WriteOut(static_cast<std::size_t>(static_cast<const char*>(lastEnd) - pbase()) + 1)) {
            return traits_type::eof();
        }
    }
    if (pptr() == epptr()) {
        // One line fills the buffer: it grows, so that the line is still written whole.
        const std::size_t kept = static_cast<std::size_t>(pptr() - pbase());
        buffer_.resize(buffer_.size() * 2);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        pbump(static_cast<int>(kept));
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int LineOutput::sync() { return WriteOut(static_cast<std::size_t>(pptr() - pbase())) ? 0 : -1; }

}  // namespace lunovid::cli
