// SPDX-License-Identifier: GPL-3.0-or-later
// The real program where a fault needs a real pipe, disk, device or file: started as a
// shell starts it, with a time limit, its memory measured.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and redzones take about twice a program's memory, and
// the debug build it runs in is about ten times slower (measured on these inputs): the
// bounds on memory and time are scaled by this.
constexpr int kSanitizerFactor = 4;
#else
constexpr int kSanitizerFactor = 1;
#endif

// Far longer than the slowest run here takes on a busy machine (under a minute, the
// sanitizers' build slower by their factor); a run that needs it has hung.
constexpr auto kTimeLimit = 120s * kSanitizerFactor;
// A run past this much memory has lost its bounds: it is stopped before it troubles the
// machine.
constexpr long kMemoryLimitKb = 2 * 1024 * 1024;

struct Launch {
    std::vector<std::string> args = {};
    std::string input = {};                    // written to its standard input through a pipe
    std::string endlessInput = {};             // then this, again and again, until it stops reading
    std::string inputFile = {};                // or standard input from this file
    std::string outputFile = {};               // standard output appended to this file instead of a pipe
    std::size_t readBeforeClosing = SIZE_MAX;  // then the pipe of its output is closed
    std::chrono::seconds timeLimit = kTimeLimit;
};

struct Finished {
    int status = -1;  // the exit status; -1 when a signal ended it
    int signal = 0;
    bool timedOut = false;
    bool outgrewMemory = false;
    std::string out, err;
    long peakKb = 0;  // resident memory at its highest, as often as it was looked at
};

// The peak resident memory of a running program since it started, in KB. (The peak
// that wait4 gives counts the test's own memory, which the program had until its exec.)
long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

Finished RunProgram(const Launch& l) {
    std::vector<std::string> args{LUNOVID_CLI_EXE};
    args.insert(args.end(), l.args.begin(), l.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Freed memory that AddressSanitizer holds back to catch its use would count as the
    // program's own.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                  "quarantine_size_mb=8");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2], out[2], err[2], started[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
        ::pipe2(started, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // A pipe nobody reads: closed before the program starts, so that its first write fails
    // however fast it comes.
    if (l.readBeforeClosing == 0) {
        ::close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As a shell starts it, whatever the test runner's own signals are.
        ::signal(SIGPIPE, SIG_DFL);
        const int stdinFd = l.inputFile.empty() ? in[0] : ::open(l.inputFile.c_str(), O_RDONLY);
        const int stdoutFd =
            l.outputFile.empty() ? out[1] : ::open(l.outputFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (stdinFd < 0 || stdoutFd < 0) ::_exit(126);
        ::dup2(stdinFd, 0);
        ::dup2(stdoutFd, 1);
        ::dup2(err[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The exec closes the other end: from then on the memory is the program's own.
    ::close(started[1]);
    char none;
    while (::read(started[0], &none, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    Finished f;
    int toChild = in[1], fromOut = out[0], fromErr = err[0];
    if (!l.inputFile.empty() || (l.input.empty() && l.endlessInput.empty())) {
        ::close(toChild);
        toChild = -1;
    } else {
        ::fcntl(toChild, F_SETFL, O_NONBLOCK);
    }
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + l.timeLimit;
    char buffer[65536];
    while (fromOut >= 0 || fromErr >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            f.timedOut = true;
            break;
        }
        f.peakKb = std::max(f.peakKb, PeakKb(pid));
        if (f.peakKb > kMemoryLimitKb) {
            f.outgrewMemory = true;
            break;
        }
        pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}};
        if (::poll(fds, 3, 100) < 0 && errno != EINTR) break;
        if (toChild >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const bool first = written < l.input.size();
            const std::string& source = first ? l.input : l.endlessInput;
            const std::size_t at = first ? written : (written - l.input.size()) % l.endlessInput.size();
            const ssize_t n = ::write(toChild, source.data() + at, source.size() - at);
            if (n > 0) written += static_cast<std::size_t>(n);
            const bool done = l.endlessInput.empty() && written == l.input.size();
            if ((n < 0 && errno != EAGAIN) || done) {
                ::close(toChild);
                toChild = -1;
            }
        }
        for (int* fd : {&fromOut, &fromErr}) {
            pollfd& p = fds[fd == &fromOut ? 1 : 2];
            if (*fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0) (fd == &fromOut ? f.out : f.err).append(buffer, static_cast<std::size_t>(n));
            if (n <= 0 || (fd == &fromOut && f.out.size() >= l.readBeforeClosing)) {
                ::close(*fd);
                *fd = -1;
            }
        }
    }
    for (int fd : {toChild, fromOut, fromErr}) {
        if (fd >= 0) ::close(fd);
    }
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        f.peakKb = std::max(f.peakKb, PeakKb(pid));
        if (f.outgrewMemory || f.peakKb > kMemoryLimitKb) {
            f.outgrewMemory = true;
            ::kill(pid, SIGKILL);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            f.timedOut = true;
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(10ms);
    }
    if (WIFEXITED(status)) f.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) f.signal = WTERMSIG(status);
    return f;
}

// The program started with its standard output appended to `output` (O_APPEND, as ">>"
// opens it) and its standard error to `error`, the signals that end a program as a shell
// leaves them (those in `ignored` ignored, as nohup ignores SIGHUP), `environment` added.
pid_t Start(const std::vector<std::string>& args, const std::string& output, const std::string& error,
            const std::vector<std::string>& environment = {}, const std::vector<int>& ignored = {}) {
    std::vector<std::string> all{LUNOVID_CLI_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) ::signal(signal, SIG_DFL);
        for (int signal : ignored) ::signal(signal, SIG_IGN);
        const int out = ::open(output.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        const int err = ::open(error.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for a started program to end (or, with untilStopped, to stop): its wait status,
// or -1 when it took longer than kTimeLimit (it is then killed).
int Wait(pid_t pid, bool untilStopped = false) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG | (untilStopped ? WUNTRACED : 0));
        if (done == pid) return status;
        if (done < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
}

std::string Shown(const Finished& f) {
    return "status " + std::to_string(f.status) + ", signal " + std::to_string(f.signal) +
           (f.timedOut ? ", timed out" : "") +
           (f.outgrewMemory ? ", stopped at " + std::to_string(f.peakKb) + " KB" : "") +
           ", stderr: " + f.err.substr(0, 500);
}

using lunovid::test::ReadAll;
using lunovid::test::TempDir;

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::size_t Entries(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

const std::vector<std::string> kCalendar = {"--calendar", "2027", "--lat", "55.75", "--lon", "37.62", "--zone", "3"};

std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

class Program : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Writing to a program that has already ended is the test's affair, not a signal.
        ::signal(SIGPIPE, SIG_IGN);
    }
};

// Standard input gives, byte for byte, what the same file gives by its name: the reader
// of standard input never touches the output the writer is writing.
TEST_F(Program, StandardInputGivesTheBytesOfTheFile) {
    TempDir dir;
    std::string csv = "id,date,time,zone,lat,lon\n";
    for (int i = 0; i < 100000; ++i) {
        // Most records cannot be computed and are written at once, so that reading and
        // writing overlap all the time.
        csv += std::to_string(i) + (i % 20 != 0 ? ",31.02.1990" : ",08.03.199" + std::to_string(i % 10)) +
               ",12:00,3,55.75,37.62\n";
    }
    WriteAll(dir.File("births.csv"), csv);
    const Finished byName = RunProgram({.args = {"--batch", dir.File("births.csv"), "--no-horoscope"}});
    ASSERT_EQ(byName.status, 0) << Shown(byName);
    ASSERT_EQ(std::count(byName.out.begin(), byName.out.end(), '\n'), 100001);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const Finished piped = RunProgram({.args = {"--batch", "-", "--no-horoscope"}, .input = csv});
        ASSERT_EQ(piped.status, 0) << Shown(piped);
        ASSERT_EQ(piped.out.size(), byName.out.size());
        const auto differ = std::mismatch(piped.out.begin(), piped.out.end(), byName.out.begin());
        EXPECT_TRUE(differ.first == piped.out.end()) << "first difference at byte " << differ.first - piped.out.begin();
    }
}

// A reader that goes away is a write error: status 1 and a message, never a signal.
TEST_F(Program, AClosedPipeIsAWriteError) {
    TempDir dir;
    std::string csv = "date,time,zone,lat,lon\n";
    for (int i = 0; i < 20000; ++i) csv += "08.03.1990,12:00,3,55.75,37.62\n";
    WriteAll(dir.File("big.csv"), csv);
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::size_t readBeforeClosing;
    } const rows[] = {
        {"a batch whose reader stops after its first bytes", {"--batch", dir.File("big.csv"), "--no-horoscope"}, 1000},
        {"help", {"--help"}, 0},
        {"one birth",
         {"--date", "08.03.1990", "--time", "12:00", "--zone", "3", "--lat", "55.75", "--lon", "37.62",
          "--no-horoscope"},
         0},
        {"a calendar", With(kCalendar, {"--csv"}), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Finished f = RunProgram({.args = r.args, .readBeforeClosing = r.readBeforeClosing});
        EXPECT_EQ(f.signal, 0) << Shown(f);
        EXPECT_EQ(f.status, 1) << Shown(f);
        EXPECT_NE(f.err.find("cannot be written: Broken pipe"), std::string::npos) << Shown(f);
    }
}

// --ics given what is not a plain file: a FIFO or a device is written through, never
// replaced; a folder or a link to nothing is refused and left as it is; a link to a file
// stays, its file replaced whole; /dev/stdout leading to a file gets the calendar in
// order with the rest of the output.
TEST_F(Program, FilesThatAreNotWhatTheySeem) {
    struct stat null {
    }, full{};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    auto isDevice = [](const char* path, const struct stat& before) {
        struct stat st {};
        return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == before.st_rdev;
    };
    TempDir dir;
    const std::string fifo = dir.File("fifo"), folder = dir.File("folder"), file = dir.File("moon.ics"),
                      link = dir.File("link.ics"), dangling = dir.File("dangling.ics"), out = dir.File("out.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    WriteAll(folder + "/keep", "kept");
    WriteAll(file, "the old calendar");
    ::chmod(file.c_str(), 0640);
    fs::create_symlink(file, link);
    fs::create_symlink(dir.File("nothing.ics"), dangling);

    // The FIFO's reader.
    std::string fromFifo;
    std::thread reader([&] {
        std::ifstream f(fifo, std::ios::binary);
        fromFifo.assign(std::istreambuf_iterator<char>(f), {});
    });
    const Finished throughFifo = RunProgram({.args = With(kCalendar, {"--ics", fifo})});
    reader.join();
    EXPECT_EQ(throughFifo.status, 0) << Shown(throughFifo);
    EXPECT_EQ(fromFifo.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_EQ(fromFifo.substr(fromFifo.size() - 15), "END:VCALENDAR\r\n");
    EXPECT_TRUE(fs::is_fifo(fifo));

    struct Row {
        const char* name;
        std::string path;
        int status;
        const char* said;                   // on standard error
        std::function<bool()> leftAsItWas;  // after the run
    } const rows[] = {
        {"/dev/null", "/dev/null", 0, "", [&] { return isDevice("/dev/null", null); }},
        {"/dev/full", "/dev/full", 1, "No space left on device", [&] { return isDevice("/dev/full", full); }},
        {"a folder", folder, 1, "it is a folder",
         [&] { return fs::is_directory(folder) && ReadAll(folder + "/keep") == "kept" && Entries(folder) == 1; }},
        {"a link to nothing", dangling, 1, "a symbolic link to a file that does not exist",
         [&] { return fs::is_symlink(dangling) && !fs::exists(dir.File("nothing.ics")); }},
        {"a link to a file", link, 0, "",
         [&] {
             struct stat st {};
             return fs::is_symlink(link) && fs::read_symlink(link) == file && ::stat(file.c_str(), &st) == 0 &&
                    (st.st_mode & 0777) == 0640 && ReadAll(file).rfind("BEGIN:VCALENDAR\r\n", 0) == 0 &&
                    ReadAll(file).ends_with("END:VCALENDAR\r\n");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Finished f = RunProgram({.args = With(kCalendar, {"--ics", r.path})});
        EXPECT_EQ(f.status, r.status) << Shown(f);
        EXPECT_NE(f.err.find(r.said), std::string::npos) << Shown(f);
        if (r.status != 0) {
            EXPECT_NE(f.err.find("--ics: cannot write"), std::string::npos) << Shown(f);
        }
        EXPECT_TRUE(r.leftAsItWas());
    }
    EXPECT_EQ(Entries(dir.Path()), 5u);  // nothing left beside them

    // /dev/stdout when standard output is a file: the calendar, then the table, both there.
    const Finished toStdout = RunProgram({.args = With(kCalendar, {"--ics", "/dev/stdout"}), .outputFile = out});
    EXPECT_EQ(toStdout.status, 0) << Shown(toStdout);
    const std::string both = ReadAll(out);
    EXPECT_EQ(both.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(both.find("END:VCALENDAR\r\nLunar days, 55.7500, 37.6200, UTC+03:00, 2027-01-01 to 2027-12-31\n"),
              std::string::npos);
}

// A tmpfs of its own, unmounted and removed at the end; a message when mounting is not
// possible here.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        if (::mount("lunovid-test", dir_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) !=
            0) {
            why_ = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
        }
    }
    ~SmallDisk() {
        if (why_.empty()) ::umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    const std::string& WhyNot() const { return why_; }
    bool MakeReadOnly() {
        return ::mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) ==
               0;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }
    const std::string& Path() const { return dir_.Path(); }
    // Fills the disk up but for about `free` bytes.
    void FillBut(std::size_t free) {
        const std::string filler = File("filler");
        {
            std::ofstream f(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (f.write(block.data(), block.size())) {
            }
        }
        fs::resize_file(filler, fs::file_size(filler) > free ? fs::file_size(filler) - free : 0);
    }

private:
    TempDir dir_;
    std::string why_;
};

// On a full disk every file is written whole or not at all: status 1 with the reason,
// the good old file left as it was, nothing left beside it; on a read-only one, the same.
TEST_F(Program, AFullDiskLeavesTheOldFile) {
    SmallDisk disk("256k");
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    const bool withPictures = fs::exists(fs::path(LUNOVID_CLI_EXE).parent_path() / "lunovid-chart.so");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string file;
    };
    std::vector<Row> rows = {
        {"--ics", With(kCalendar, {"--ics", disk.File("moon.ics")}), disk.File("moon.ics")},
    };
    if (withPictures) {
        rows.push_back({"--chart",
                        {"--date", "08.03.1990", "--time", "12:00", "--zone", "3", "--lat", "55.75", "--lon", "37.62",
                         "--no-horoscope", "--chart", disk.File("moon.png")},
                        disk.File("moon.png")});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WriteAll(r.file, "the good old file");
        disk.FillBut(8192);
        const Finished f = RunProgram({.args = r.args});
        EXPECT_EQ(f.status, 1) << Shown(f);
        EXPECT_NE(f.err.find("No space left on device"), std::string::npos) << Shown(f);
        EXPECT_TRUE(ReadAll(r.file) == "the good old file") << ReadAll(r.file).substr(0, 200);
        EXPECT_EQ(Entries(disk.Path()), 2u);  // the file and the filler
        fs::remove(r.file);
        fs::remove(disk.File("filler"));
    }
    // The batch's output on that disk.
    disk.FillBut(8192);
    const Finished batch = RunProgram({.args = {"--batch", "-", "--no-horoscope"},
                                       .input = "date,time,zone,lat,lon\n",
                                       .endlessInput = "08.03.1990,12:00,3,55.75,37.62\n",
                                       .outputFile = disk.File("out.csv")});
    EXPECT_EQ(batch.status, 1) << Shown(batch);
    EXPECT_NE(batch.err.find("cannot be written: No space left on device"), std::string::npos) << Shown(batch);

    // The same disk read-only: refused with the reason, the file left as it was.
    fs::remove(disk.File("out.csv"));
    fs::remove(disk.File("filler"));
    WriteAll(disk.File("moon.ics"), "the good old file");
    ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
    const Finished readOnly = RunProgram({.args = With(kCalendar, {"--ics", disk.File("moon.ics")})});
    EXPECT_EQ(readOnly.status, 1) << Shown(readOnly);
    EXPECT_NE(readOnly.err.find("Read-only file system"), std::string::npos) << Shown(readOnly);
    EXPECT_EQ(ReadAll(disk.File("moon.ics")), "the good old file");
    if (!withPictures) GTEST_SKIP() << "--chart not tried: lunovid-chart.so is not built";
}

// Input that never ends, or is no text, ends the batch with a message, its memory
// bounded whatever the length of its lines.
TEST_F(Program, EndlessOrBinaryInputEnds) {
    // The most a batch may hold: a few chunks of at most 2 MB of records each and their
    // answers (it takes 7 to 20 MB here). 600 lines of 70 KB in one chunk of 4096 records
    // would take 47 MB.
    constexpr long kMemoryBoundKb = 32 * 1024 * kSanitizerFactor;
    // Each of these ends within two seconds as built on an idle machine, within half a
    // minute on a busy one; one that runs for the whole time limit never ends.
    TempDir dir;
    const std::string fifo = dir.File("endless");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        std::string block = "date,time,zone,lat,lon\n" + std::string(65536, '\0');
        while (!stop && ::write(fd, block.data(), block.size()) > 0) block.assign(65536, '\0');
        ::close(fd);
    });
    std::string wide = std::string(30000, ',') + "date,time,zone,lat,lon\n";
    for (int i = 0; i < 5000; ++i) wide += "x\n";
    std::string longLines = "date,time,zone,lat,lon\n";
    for (int i = 0; i < 600; ++i) longLines += std::string(70000, 'x') + ",08.03.1990,12:00,3,55.75,37.62\n";
    struct Row {
        const char* name;
        Launch launch;
        int status;
        const char* said;
    } const rows[] = {
        {"/dev/zero",
         {.args = {"--batch", "/dev/zero", "--no-horoscope"}},
         2,
         "the header of '/dev/zero' is longer than 64 KB"},
        {"a FIFO of NUL bytes after the header",
         {.args = {"--batch", fifo, "--no-horoscope"}},
         2,
         "has no line end in the 16 MB after line 2"},
        {"standard input of NUL lines without end",
         {.args = {"--batch", "-", "--no-horoscope"},
          .input = "date,time,zone,lat,lon\n",
          .endlessInput = std::string(1000, '\0') + "\n",
          .readBeforeClosing = 2000000},
         1,
         "cannot be written: Broken pipe"},
        // No record of these two can be computed: every one written, then status 2.
        {"lines of 70 KB",
         {.args = {"--batch", "-", "--no-horoscope"}, .input = longLines},
         2,
         "600 of 600 rows not computed: line 2: the record is longer than 64 KB"},
        {"short records under a header of 30,000 columns",
         {.args = {"--batch", "-", "--no-horoscope"}, .input = wide, .outputFile = "/dev/null"},
         2,
         "5000 of 5000 rows not computed: line 2: the record has 1 fields, the header 30005"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Finished f = RunProgram(r.launch);
        EXPECT_FALSE(f.timedOut || f.outgrewMemory) << Shown(f);
        EXPECT_EQ(f.status, r.status) << Shown(f);
        EXPECT_NE(f.err.find(r.said), std::string::npos) << Shown(f);
        EXPECT_LT(f.peakKb, kMemoryBoundKb);
    }
    stop = true;
    // A writer still waiting for a reader gets one, and ends.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(unblock);
}

// The batch never reads its own answers back: appending them to the file it reads is
// refused before anything is written.
TEST_F(Program, TheBatchNeverReadsItsOwnOutput) {
    TempDir dir;
    const std::string csv = "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n";
    WriteAll(dir.File("births.csv"), csv);
    const Finished byName = RunProgram(
        {.args = {"--batch", dir.File("births.csv"), "--no-horoscope"}, .outputFile = dir.File("births.csv")});
    EXPECT_EQ(byName.status, 2) << Shown(byName);
    EXPECT_NE(byName.err.find("is also the standard output"), std::string::npos) << Shown(byName);
    const Finished throughStdin = RunProgram({.args = {"--batch", "-", "--no-horoscope"},
                                              .inputFile = dir.File("births.csv"),
                                              .outputFile = dir.File("births.csv")});
    EXPECT_EQ(throughStdin.status, 2) << Shown(throughStdin);
    EXPECT_EQ(ReadAll(dir.File("births.csv")), csv);
    const Finished folder = RunProgram({.args = {"--batch", "-", "--no-horoscope"}, .inputFile = dir.Path()});
    EXPECT_EQ(folder.status, 2) << Shown(folder);
    EXPECT_NE(folder.err.find("standard input is a folder"), std::string::npos) << Shown(folder);
}

// The horoscope table saved in WAL mode: the program reads it and creates nothing
// beside it, changes nothing in its folder.
TEST_F(Program, NothingIsCreatedBesideAWalModeTable) {
    TempDir dir;
    fs::create_directory(dir.File("db"));
    WriteAll(dir.File("db/atlas.ini"), "Москва;55°45';37°37';Europe/Moscow\n");
    const std::string table = dir.File("db/bd.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(table.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT);"
                           "INSERT INTO t VALUES ('3','8','c','Огненному');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::remove(table + "-wal");
    fs::remove(table + "-shm");
    const auto before = fs::last_write_time(table);
    const Finished f = RunProgram({.args = {"--date", "08.03.2001", "--lunar-day", "5", "--data", dir.Path()}});
    EXPECT_EQ(f.status, 0) << Shown(f);
    EXPECT_NE(f.out.find("circle: Огненному"), std::string::npos) << f.out;
    EXPECT_EQ(Entries(dir.File("db")), 2u);
    EXPECT_EQ(fs::last_write_time(table), before);
}

// Data folders that would hang the program or fill its temporary folder end at once
// with a message naming the file: a horoscope table that is a view over an endless query,
// a world atlas that is a FIFO (opening it would wait for a writer), or whose parts are
// such a view.
TEST_F(Program, HostileDataFoldersEnd) {
    TempDir dir;
    fs::create_directories(dir.File("db"));
    WriteAll(dir.File("db/atlas.ini"), "Москва;55°45';37°37';Europe/Moscow\n");
    const std::string table = dir.File("db/bd.sqlite"), atlas = dir.File("db/atlas.sqlite");
    auto make = [](const std::string& path, const std::string& sql) {
        fs::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    make(table, "CREATE VIEW t AS " + endless + "SELECT '3' AS Mont, '8' AS Day, 'c' AS Mir, 'x' AS Krug FROM r");
    const Finished calculation = RunProgram({.args = {"--date", "08.03.1990", "--time", "12:00", "--zone", "3", "--lat",
                                                      "55.75", "--lon", "37.62", "--data", dir.Path()}});
    EXPECT_EQ(calculation.status, 2) << Shown(calculation);
    EXPECT_NE(calculation.err.find(table + ": table t cannot be read: reading it does not end"), std::string::npos)
        << Shown(calculation);

    make(table, "CREATE TABLE t (Mont, Day, Mir, Krug); INSERT INTO t VALUES ('3', '8', 'c', 'Огненному')");
    ASSERT_EQ(::mkfifo(atlas.c_str(), 0600), 0);
    const std::vector<std::string> byName = {"--date",  "08.03.1990", "--time", "12:00",
                                             "--place", "Москва",     "--data", dir.Path()};
    const Finished fifo = RunProgram({.args = byName});
    EXPECT_EQ(fifo.status, 0) << Shown(fifo);
    EXPECT_NE(fifo.err.find("the world atlas cannot be read, only the place list is searched: " + atlas +
                            ": not a regular file"),
              std::string::npos)
        << Shown(fifo);
    EXPECT_NE(fifo.out.find("circle: Огненному"), std::string::npos) << fifo.out;

    make(atlas, "CREATE TABLE atlas(format, places); INSERT INTO atlas VALUES (2, 1); CREATE VIEW parts AS " + endless +
                    "SELECT 'мо' AS key, zeroblob(10) AS data FROM r WHERE n < 0");
    const Finished parts = RunProgram({.args = {"--places", "мо", "--data", dir.Path()}});
    EXPECT_EQ(parts.status, 0) << Shown(parts);
    EXPECT_NE(parts.err.find("the world atlas cannot be read, only the place list is searched: " + atlas +
                             ": reading it does not end"),
              std::string::npos)
        << Shown(parts);
    EXPECT_NE(parts.out.find("Москва"), std::string::npos) << parts.out;
}

// A place list beyond its bounds is refused whole, named with the bound; one within them
// is read in memory of a small multiple of its size.
TEST_F(Program, PlaceListsOfBoundedSize) {
    TempDir dir;
    fs::create_directories(dir.File("db"));
    const std::string list = dir.File("db/atlas.ini");
    // As many places as the bounds let in: 200,000 lines of 83 bytes.
    std::string lines;
    for (int i = 0; i < 200000; ++i) {
        lines += "Поселок номер " + std::to_string(100000 + i) + " у реки Кам;55°45';37°37';Europe/Moscow\n";
    }
    ASSERT_LT(lines.size(), 16u * 1024 * 1024);
    WriteAll(list, lines);
    const std::vector<std::string> args = {"--places", "поселок номер 123456", "--data", dir.Path()};
    const Finished read = RunProgram({.args = args});
    EXPECT_EQ(read.status, 0) << Shown(read);
    EXPECT_NE(read.out.find("Поселок номер 123456 у реки Кам"), std::string::npos) << read.out.substr(0, 300);
    // 16 MB of places take about 100 MB at their peak: the places and their index.
    EXPECT_LT(read.peakKb, 160 * 1024 * kSanitizerFactor) << read.peakKb;

    WriteAll(list, lines.substr(0, lines.size() - 1) + std::string(16 * 1024 * 1024 - lines.size() + 2, ' '));
    const Finished big = RunProgram({.args = args});
    EXPECT_EQ(big.status, 2) << Shown(big);
    EXPECT_NE(big.err.find(list + " is larger than 16 MB"), std::string::npos) << Shown(big);
    WriteAll(list, lines + "Ещё одна;55°45';37°37'\n");
    const Finished many = RunProgram({.args = args});
    EXPECT_EQ(many.status, 2) << Shown(many);
    EXPECT_NE(many.err.find(list + " has more than 200000 lines"), std::string::npos) << Shown(many);
}

// Four batches appended to one file at once (">>", O_APPEND) keep every row whole: each
// write of the program holds whole lines.
TEST_F(Program, BatchesAppendedToOneFileKeepTheirRowsWhole) {
    TempDir dir;
    constexpr int kRuns = 4, kRows = 100000;
    const std::string out = dir.File("all.csv");
    std::vector<pid_t> runs;
    for (int r = 0; r < kRuns; ++r) {
        // Most records cannot be computed and are written at once, so that the runs write
        // all the time, side by side.
        std::string csv = "id,date,time,zone,lat,lon\n";
        for (int i = 0; i < kRows; ++i) {
            csv += "run" + std::to_string(r) + "-" + std::to_string(i) +
                   (i % 10 == 0 ? ",0" + std::to_string(1 + i % 9) + ".03.1990" : ",31.02.1990") +
                   ",12:00,3,55.75,37.62\n";
        }
        WriteAll(dir.File("in" + std::to_string(r)), csv);
    }
    for (int r = 0; r < kRuns; ++r) {
        runs.push_back(Start({"--batch", dir.File("in" + std::to_string(r)), "--no-horoscope"}, out,
                             dir.File("err" + std::to_string(r))));
    }
    for (pid_t pid : runs) {
        const int status = Wait(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Each run's rows, each whole: the answers of a date are the same in every run.
    std::map<std::string, std::string> answerOfDate;
    std::map<int, int> rowsOfRun;
    std::istringstream lines(ReadAll(out));
    int headers = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("id,date,time,zone,lat,lon,lunar_day,", 0) == 0) {
            ++headers;
            continue;
        }
        const auto dash = line.find('-'), comma = line.find(',');
        ASSERT_TRUE(line.rfind("run", 0) == 0 && dash < comma && comma != std::string::npos) << line;
        ASSERT_GE(std::count(line.begin(), line.end(), ','), 13) << line;
        const std::string date = line.substr(comma + 1, 10), answer = line.substr(comma + 11);
        ASSERT_EQ(answerOfDate.emplace(date, answer).first->second, answer) << line;
        ++rowsOfRun[std::stoi(line.substr(3, dash - 3))];
    }
    EXPECT_EQ(headers, kRuns);
    for (int r = 0; r < kRuns; ++r) EXPECT_EQ(rowsOfRun[r], kRows) << r;
    EXPECT_EQ(answerOfDate.size(), 10u);
}

// SIGINT, SIGHUP or SIGTERM while a file is written: the temporary file beside it is
// removed, the old file stays as it was, and the program ends by the signal, as it would
// have. The program stops itself (at the test's asking) with the temporary file written
// and not yet renamed, so that the signal comes at that moment every time. A signal that
// is ignored (nohup) ends nothing: the file is written.
TEST_F(Program, ASignalWhileWritingLeavesTheOldFile) {
    const bool withPictures = fs::exists(fs::path(LUNOVID_CLI_EXE).parent_path() / "lunovid-chart.so");
    const std::vector<std::string> birth = {"--date", "08.03.1990", "--time", "12:00", "--zone",        "3",
                                            "--lat",  "55.75",      "--lon",  "37.62", "--no-horoscope"};
    struct Row {
        const char* name;
        std::vector<std::string> args;  // the file is added
        const char* file;
        int signal;
        bool ignored;
    };
    std::vector<Row> rows = {
        {"--ics, SIGINT", With(kCalendar, {"--ics"}), "moon.ics", SIGINT, false},
        {"--ics with --csv, SIGHUP", With(kCalendar, {"--csv", "--ics"}), "moon.ics", SIGHUP, false},
        {"--ics, SIGTERM", With(kCalendar, {"--ics"}), "moon.ics", SIGTERM, false},
        {"--ics, SIGHUP ignored", With(kCalendar, {"--ics"}), "moon.ics", SIGHUP, true},
    };
    if (withPictures) {
        rows.push_back({"--chart, SIGTERM", With(birth, {"--chart"}), "moon.png", SIGTERM, false});
        rows.push_back({"--chart, SIGINT", With(birth, {"--chart"}), "moon.svg", SIGINT, false});
    }
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        fs::create_directory(dir.File("out"));
        const std::string target = dir.File("out/") + r.file;
        WriteAll(target, "the old file");
        r.args.push_back(target);
        const pid_t pid = Start(r.args, dir.File("stdout"), dir.File("stderr"), {"LUNOVID_STOP_BEFORE_RENAME=1"},
                                r.ignored ? std::vector<int>{r.signal} : std::vector<int>{});
        const int stopped = Wait(pid, true);
        ASSERT_TRUE(WIFSTOPPED(stopped)) << stopped << ": " << ReadAll(dir.File("stderr"));
        EXPECT_EQ(Entries(dir.File("out")), 2u);  // the old file and the new one beside it
        ::kill(pid, r.signal);
        ::kill(pid, SIGCONT);
        const int ended = Wait(pid);
        if (r.ignored) {
            EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended << ": " << ReadAll(dir.File("stderr"));
            EXPECT_EQ(ReadAll(target).rfind("BEGIN:VCALENDAR", 0), 0u);
        } else {
            EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == r.signal) << ended;
            EXPECT_EQ(ReadAll(target), "the old file");
        }
        EXPECT_EQ(Entries(dir.File("out")), 1u);
    }
    if (!withPictures) GTEST_SKIP() << "--chart not tried: lunovid-chart.so is not built";
}

}  // namespace
