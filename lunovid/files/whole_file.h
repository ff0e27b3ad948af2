// SPDX-License-Identifier: GPL-3.0-or-later
// Files the programs write for the user (an iCalendar file, a picture, a PDF): whole or
// not at all. Plain C++ for every front end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace lunovid::files {

// The system calls that put the bytes on the disk; tests make them fail or write short.
struct WriteCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
const WriteCalls& SystemWriteCalls();

// Writes bytes to path. A regular file (or a new one) is written to a temporary file
// beside it, every write, the sync and the close checked, then renamed over it, so that
// a full disk or a failure never leaves half a file nor harms the one that was there; a
// symbolic link is followed to its file, which keeps its permissions. A file the user
// may not write is refused as it would be by writing it in place. A FIFO or a character
// device (/dev/null) is written through as it is; the program's own standard output or
// error (/dev/stdout, even when it is a file) is written through that descriptor; anything
// else (a folder, a block device, a link to nothing) is refused and left as it is.
struct WriteProblem {
    enum class Kind {
        NoName,        // the path is empty
        DanglingLink,  // a symbolic link to nothing
        Folder,
        NotAFile,  // a block device, a socket
        System,    // the system refused: error is its errno
    };
    Kind kind = Kind::System;
    int error = 0;
    std::string tempFolder;  // where a temporary file could not be made, if that was it
};
std::optional<WriteProblem> WriteWhole(const std::string& path, std::string_view bytes,
                                       const WriteCalls& calls = SystemWriteCalls());

// "cannot write 'PATH': No space left on device", in English.
std::string Describe(const WriteProblem& p, const std::string& path);

}  // namespace lunovid::files
