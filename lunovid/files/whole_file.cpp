// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "lunovid/base/text.h"

namespace lunovid::files {

namespace {

// Paths are shown whole unless they are absurdly long.
constexpr std::size_t kShownPath = 300;

std::optional<WriteProblem> Failed(int error) { return WriteProblem{WriteProblem::Kind::System, error, {}}; }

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

std::optional<WriteProblem> WriteThrough(int fd, bool closeAfter, std::string_view bytes, const WriteCalls& calls) {
    const bool written = WriteAll(calls, fd, bytes);
    const int writeError = errno;
    const bool closed = !closeAfter || calls.close(fd) == 0;
    if (!written) return Failed(writeError);
    if (!closed) return Failed(errno);
    return std::nullopt;
}

// The temporary file of a replacement, removed when SIGINT, SIGHUP or SIGTERM ends the
// program while it is there. The signal's own disposition is then restored and the signal
// raised again, so that the program ends as it would have (or its own handler runs).
// Replacements take turns: there is one temporary file at a time.
class TemporaryFileGuard {
public:
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGHUP, SIGTERM};

    // Handlers set before the file is made; a signal that comes while it is being made
    // waits for its name (Made).
    TemporaryFileGuard() : lock_(turn_) {
        state_ = kMaking;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction ours {};
            ours.sa_handler = OnSignal;
            sigemptyset(&ours.sa_mask);
            installed_[i] = ::sigaction(kSignals[i], nullptr, &before_[i]) == 0 &&
                            // A signal that is ignored ends nothing: it stays ignored.
                            before_[i].sa_handler != SIG_IGN && ::sigaction(kSignals[i], &ours, nullptr) == 0;
        }
    }
    ~TemporaryFileGuard() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (installed_[i]) ::sigaction(kSignals[i], &before_[i], nullptr);
        }
        state_ = kNone;
        pending_ = 0;
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // The file is there (or, with an empty name, could not be made).
    void Made(const char* name) {
        if (*name) {
            std::strncpy(path_, name, sizeof path_ - 1);
            state_ = kThere;
        } else {
            state_ = kNone;
        }
        if (const int signal = pending_.exchange(0)) OnSignal(signal);
    }

private:
    enum State { kNone, kMaking, kThere };

    static void OnSignal(int signal) {
        if (state_ == kMaking) {
            pending_ = signal;
            return;
        }
        if (state_ == kThere) ::unlink(path_);
        state_ = kNone;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (kSignals[i] == signal) ::sigaction(signal, &before_[i], nullptr);
        }
        ::raise(signal);
    }

    static inline std::mutex turn_;
    static inline std::atomic<int> state_{kNone};
    static inline std::atomic<int> pending_{0};
    static inline char path_[PATH_MAX + 32] = {};
    static inline struct sigaction before_[kSignals.size()] = {};
    static inline bool installed_[kSignals.size()] = {};
    std::lock_guard<std::mutex> lock_;
};

// The bytes into a new file beside target, then renamed over it. old is the file being
// replaced, or null for a new one.
std::optional<WriteProblem> Replace(const std::string& target, const struct stat* old, std::string_view bytes,
                                    const WriteCalls& calls) {
    const std::string folder = Folder(target);
    const std::string pattern = (folder == "/" ? std::string() : folder) + "/.lunovid-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    TemporaryFileGuard guard;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    guard.Made(fd < 0 ? "" : name.data());
    if (fd < 0) return WriteProblem{WriteProblem::Kind::System, errno, folder};
    const std::string temp(name.data());
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        return Failed(error);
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
    // Tests stop the program here to send it a signal while the temporary file is there.
    if (std::getenv("LUNOVID_STOP_BEFORE_RENAME")) ::raise(SIGSTOP);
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

std::optional<WriteProblem> WriteWhole(const std::string& path, std::string_view bytes, const WriteCalls& calls) {
    using Kind = WriteProblem::Kind;
    if (path.empty()) return WriteProblem{Kind::NoName, 0, {}};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0) return WriteProblem{Kind::DanglingLink, 0, {}};
        if (error != ENOENT) return Failed(error);
        return Replace(path, nullptr, bytes, calls);
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        // Not a file to replace: the bytes go through it as they are.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return Failed(errno);
        return WriteThrough(fd, true, bytes, calls);
    }
    if (S_ISDIR(st.st_mode)) return WriteProblem{Kind::Folder, 0, {}};
    if (!S_ISREG(st.st_mode)) return WriteProblem{Kind::NotAFile, 0, {}};
    // /dev/stdout leading to a file: replacing that file would cut off the rest of the output.
    if (const int own = OwnOutput(st); own >= 0) return WriteThrough(own, false, bytes, calls);
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return Failed(errno);
    if (::faccessat(AT_FDCWD, resolved, W_OK, AT_EACCESS) != 0) return Failed(errno);
    return Replace(resolved, &st, bytes, calls);
}

std::string Describe(const WriteProblem& p, const std::string& path) {
    using Kind = WriteProblem::Kind;
    const std::string cannot = "cannot write '" + base::Excerpt(path, kShownPath) + "': ";
    switch (p.kind) {
        case Kind::NoName:
            return "no file name was given";
        case Kind::DanglingLink:
            return cannot + "it is a symbolic link to a file that does not exist";
        case Kind::Folder:
            return cannot + "it is a folder";
        case Kind::NotAFile:
            return cannot + "it is not a regular file";
        case Kind::System:
            break;
    }
    std::string text = cannot + std::strerror(p.error);
    if (!p.tempFolder.empty()) text += " (in " + base::Excerpt(p.tempFolder, kShownPath) + ")";
    return text;
}

}  // namespace lunovid::files
