// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lunovid::cli {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Every byte, however many writes it takes; errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Directory(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view bytes) {
    const std::string cannot = "cannot write '" + path + "': ";
    std::string target = path;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            // Not a file to replace: the bytes go through it as they are.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return cannot + Reason(errno);
            const bool written = WriteAll(fd, bytes);
            const int writeError = errno;
            if (::close(fd) != 0 && written) return cannot + Reason(errno);
            if (!written) return cannot + Reason(writeError);
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) return cannot + "it is not a regular file";
        // A link is followed: its file is replaced, the link stays.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) target = resolved;
    } else if (errno != ENOENT) {
        return cannot + Reason(errno);
    }
    std::string name = target + ".XXXXXX";
    std::vector<char> temp(name.begin(), name.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return cannot + Reason(errno) + " (in " + Directory(target) + ")";
    const std::string tempPath(temp.data());
    auto fail = [&](int error) {
        ::unlink(tempPath.c_str());
        return cannot + Reason(error);
    };
    // The permissions of the file replaced, or those a new file gets.
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0) return fail(errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno);
    return std::nullopt;
}

}  // namespace lunovid::cli
