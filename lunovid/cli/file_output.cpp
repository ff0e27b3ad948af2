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

#include "lunovid/places/text.h"

namespace lunovid::cli {

namespace {

// Paths are shown whole unless they are absurdly long.
constexpr std::size_t kShownPath = 300;

std::string Reason(int error) { return std::strerror(error); }

// Every byte, however many writes it takes; errno set on failure.
bool WriteAll(const WriteCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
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

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Standard output or error when the file is the one they write to, else -1.
int OwnOutput(const struct stat& file) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.st_dev && st.st_ino == file.st_ino) {
            return fd;
        }
    }
    return -1;
}

std::optional<std::string> WriteThrough(int fd, bool closeAfter, std::string_view bytes, const WriteCalls& calls,
                                        const std::string& cannot) {
    const bool written = WriteAll(calls, fd, bytes);
    const int writeError = errno;
    const bool closed = !closeAfter || calls.close(fd) == 0;
    if (!written) return cannot + Reason(writeError);
    if (!closed) return cannot + Reason(errno);
    return std::nullopt;
}

// The bytes into a new file beside target, then renamed over it. old is the file being
// replaced, or null for a new one.
std::optional<std::string> Replace(const std::string& target, const struct stat* old, std::string_view bytes,
                                   const WriteCalls& calls, const std::string& cannot) {
    const std::string folder = Folder(target);
    const std::string pattern = (folder == "/" ? std::string() : folder) + "/.lunovid-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return cannot + Reason(errno) + " (in " + places::Excerpt(folder, kShownPath) + ")";
    const std::string temp(name.data());
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        return cannot + Reason(error);
    };
    mode_t mode = 0666;
    if (old) {
        mode = old->st_mode & 07777;
        // Only root may hand a file to someone else; anyone else replaces only their own.
        [[maybe_unused]] const int given = ::fchown(fd, old->st_uid, old->st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0 || !WriteAll(calls, fd, bytes) || calls.fsync(fd) != 0) {
        const int error = errno;
        calls.close(fd);
        return fail(error);
    }
    if (calls.close(fd) != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    // The new name on the disk too, as far as the folder lets itself be synced.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace

const WriteCalls& SystemWriteCalls() {
    static const WriteCalls calls{::write, ::fsync, ::close};
    return calls;
}

std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view bytes, const WriteCalls& calls) {
    const std::string cannot = "cannot write '" + places::Excerpt(path, kShownPath) + "': ";
    if (path.empty()) return std::string("no file name was given");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            return cannot + "it is a symbolic link to a file that does not exist";
        }
        if (error != ENOENT) return cannot + Reason(error);
        return Replace(path, nullptr, bytes, calls, cannot);
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        // Not a file to replace: the bytes go through it as they are.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return cannot + Reason(errno);
        return WriteThrough(fd, true, bytes, calls, cannot);
    }
    if (S_ISDIR(st.st_mode)) return cannot + "it is a folder";
    if (!S_ISREG(st.st_mode)) return cannot + "it is not a regular file";
    // /dev/stdout leading to a file: replacing that file would cut off the rest of the output.
    if (const int own = OwnOutput(st); own >= 0) return WriteThrough(own, false, bytes, calls, cannot);
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return cannot + Reason(errno);
    if (::faccessat(AT_FDCWD, resolved, W_OK, AT_EACCESS) != 0) return cannot + Reason(errno);
    return Replace(resolved, &st, bytes, calls, cannot);
}

}  // namespace lunovid::cli
