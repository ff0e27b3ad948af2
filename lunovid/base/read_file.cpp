// SPDX-License-Identifier: GPL-3.0-or-later
#include "read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lunovid::base {

// Reads a whole file into memory under a byte limit, counts a text's lines and words the problems
// in English. ReadRegularFile opens first and then asks fstat about the open descriptor, so the
// type and size checked belong to the file that is read. The reported size refuses a file that is
// too big and sizes the first buffer; the loop then reads until the end of the file, and the limit
// is checked again on what arrived.
std::variant<std::string, FileProblem> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    const auto problem = [&](FileProblem::Kind kind, int error, std::size_t limit) {
        return FileProblem{kind, error, limit, path};
    };
    // Not blocking: opening a FIFO without a writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return problem(FileProblem::Kind::CannotOpen, errno, 0);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return problem(FileProblem::Kind::ReadFailed, errno, 0);
    if (!S_ISREG(st.st_mode)) return problem(FileProblem::Kind::NotARegularFile, 0, 0);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return problem(FileProblem::Kind::TooBig, 0, maxBytes);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is still cut at the bound.
    while (true) {
        if (got == bytes.size()) {
            // The buffer may reach maxBytes + 1: that one extra byte tells a file over the limit
            // from one exactly at it. With maxBytes 10, reading 11 bytes ends in TooBig.
            if (bytes.size() >= maxBytes + 1) break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return problem(FileProblem::Kind::ReadFailed, errno, 0);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return problem(FileProblem::Kind::TooBig, 0, maxBytes);
    // Cuts off the part of the buffer that no read filled.
    bytes.resize(got);
    return bytes;
}

std::size_t CountLines(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts once, at its LF: a\r\nb gives 1 here and 1 more below for the last line
        // without an end.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    return lines;
}

std::string Describe(const FileProblem& p) {
    switch (p.kind) {
        case FileProblem::Kind::CannotOpen:
            return std::string("cannot be opened: ") + std::strerror(p.error);
        case FileProblem::Kind::NotARegularFile:
            return "is not a regular file";
        case FileProblem::Kind::TooBig:
            return "is larger than " + std::to_string(p.limit / (1024 * 1024)) + " MB";
        case FileProblem::Kind::TooManyLines:
            return "has more than " + std::to_string(p.limit) + " lines";
        case FileProblem::Kind::ReadFailed:
            return std::string("cannot be read: ") + std::strerror(p.error);
    }
    return {};
}

}  // namespace lunovid::base
