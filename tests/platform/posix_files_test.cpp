/*
 * Checks the file services that write a report in 128-byte records and put it in the place of the
 * old one only at the commit. A file goes through create, write_record and then commit or discard,
 * tied together by a handle; the tests look at the status, at the content under the report's name
 * and at the names left in the directory. Many run over both ways of making the new file, without
 * a name or with a hidden one, using system calls that record their steps and can fail at a chosen
 * one. Fault and trace are globals, so a test sets them before it relies on them. What limits,
 * changes or kills a whole process runs in a forked child and reports through its exit status.
 */
#include "platform/posix_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process_host.h"
#include "platform/signal_handlers.h"

namespace acbus {
namespace {

using Record = std::array<std::uint8_t, FILE_RECORD_SIZE>;

// A record of one repeated character can be compared whole with std::string(128, c).
Record filled(char c) {
    Record record;
    record.fill(static_cast<std::uint8_t>(c));
    return record;
}

// A file that is missing or cannot be read gives an empty string, not an error, so tests that care
// about its presence check the directory's names as well.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text is in the file on return. An existing file keeps its mode, and a symbolic link is followed.
void write_plain_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `check` in a child process and gives its exit status: for what changes
// the whole process (limits, user ids).
template <class Check>
int exit_status_of_child(Check check) {
    // A failed EXPECT in the child would be counted in the child's memory only, so `check` returns
    // a number for each thing that can go wrong.
    pid_t child = fork();
    // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited
    // from the test program.
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is given as a shell gives it: SIGKILL, 9, becomes 137. Checks keep their
    // own numbers below 128 so that the two do not mix.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names in a directory, "." and ".." left out, sorted.
std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator promises no order. A hidden name starts with '.', which sorts before 'A', so it
    // stands ahead of ACBUSREP at index 0.
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// System calls that fail at one chosen step, and the trace of the steps made:
// 'o' open, 'f' fsync, 'l' linkat, 'c' close, 'r' rename. A failing close still
// closes, as the system's does.
struct InjectedFault {
    // 0 is the letter of no step, so `injected = {}` lets every call through.
    char step = 0;
    int error = 0;
    int at = 1;    // the call of that step that fails: 1 the first
    // Goes back to 0 when a fresh fault is assigned to `injected`, so `at` counts from that
    // assignment.
    int made = 0;  // the calls of that step so far
};
// Shared by all the traced calls, which get nothing but the arguments of the system call. A forked
// child works on its own copies.
InjectedFault injected;
std::string call_trace;

// Records the step before deciding, so failed calls are in the trace too. Just one call fails:
// with {'l', ENOSPC, 2} the first linkat passes, the second fails with ENOSPC and a third would
// pass again. Calls of other steps do not move the count.
bool fails_here(char step) {
    call_trace += step;
    if (injected.step != step || ++injected.made != injected.at) return false;
    errno = injected.error;
    return true;
}
// A call that is made to fail does not reach the system, so the directory stays as it was; errno
// is already set by fails_here.
int traced_open(const char* path, int flags, mode_t mode) {
    return fails_here('o') ? -1 : open(path, flags, mode);
}
int traced_fsync(int fd) {
    return fails_here('f') ? -1 : fsync(fd);
}
// The real close comes first, because it could overwrite the errno that fails_here sets for the
// caller.
int traced_close(int fd) {
    const int closed = close(fd);
    return fails_here('c') ? -1 : closed;
}
int traced_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    return fails_here('l') ? -1 : linkat(from_dir, from, to_dir, to, flags);
}
int traced_rename(const char* from, const char* to) {
    return fails_here('r') ? -1 : rename(from, to);
}
// As a system without unnamed files answers, with this error.
int unnamed_file_refusal = EOPNOTSUPP;
int open_without_unnamed_files(const char* path, int flags, mode_t mode) {
    // O_TMPFILE contains the bit of O_DIRECTORY, so all its bits are compared; a plain open of a
    // directory still goes through. A refused open leaves no 'o' in the trace.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = unnamed_file_refusal;
        return -1;
    }
    return traced_open(path, flags, mode);
}
const FileSystemCalls TRACED_CALLS{traced_open, traced_fsync, traced_close, traced_linkat,
                                   traced_rename};
// Differs in the open alone, and so forces the hidden name even where the file system could do
// without one.
const FileSystemCalls WITHOUT_UNNAMED_FILES{open_without_unnamed_files, traced_fsync, traced_close,
                                            traced_linkat, traced_rename};

// Whether new files in `dir` can be made without a name and named later.
bool has_unnamed_files(const std::string& dir) {
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat seen {};
    // The open alone does not settle it: a file without a name is reached for linking through
    // /proc/self/fd, so where /proc is not mounted the answer is no.
    const bool nameable = stat(("/proc/self/fd/" + std::to_string(fd)).c_str(), &seen) == 0;
    // Nothing stays in the directory: a file without a name goes with its last descriptor.
    close(fd);
    return nameable;
}

// The two ways of making a new file.
struct Way {
    const char* name;
    FileSystemCalls calls;
    // Tells a test what to expect of the directory and the trace. Where that depends on the
    // unnamed way really being taken, the test asks has_unnamed_files first.
    bool unnamed;
};
const Way WAYS[] = {{"unnamed", TRACED_CALLS, true}, {"named", WITHOUT_UNNAMED_FILES, false}};

// Creates, writes and commits the report at `path` with `services`: the
// status of the first step that fails, or of the commit.
FileStatus replace_report(const HostFiles& services, const std::string& path) {
    int handle = -1;
    FileStatus status = services.create(path, handle);
    if (status != FileStatus::ok) return status;
    status = services.write_record(handle, 0, filled('n').data());
    if (status != FileStatus::ok) {
        // Without this the handle would stay open and a hidden file could stay behind. A failed
        // commit needs no discard, since it has closed the handle already.
        services.discard(handle);
        return status;
    }
    return services.commit(handle);
}

// A handle of these services is a file descriptor, which makes this question possible. It is about
// the number alone, so ask before anything else is opened that could get the same number.
bool is_open(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

// Gives each test a fresh directory, in which nothing has the report's name until the test puts it
// there, and removes it with all it holds afterwards.
class PosixFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/acbus_platform_XXXXXX";
        // mkdtemp writes the final name into the array, so a string literal would not do. It gives
        // the directory mode 0700.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(dir.c_str(), 0755);  // the unprivileged child must reach into it
        report = dir + "/ACBUSREP";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Unlike replace_report, this commits even when the write failed, and returns the status of
    // the write. A failed commit shows as a test failure instead.
    FileStatus create_and_write(std::uint32_t record_number, const Record& record) {
        int handle = -1;
        FileStatus status = files.create(report, handle);
        if (status != FileStatus::ok) return status;
        status = files.write_record(handle, record_number, record.data());
        EXPECT_EQ(files.commit(handle), FileStatus::ok);
        return status;
    }

    HostFiles files = posix_file_services();
    std::string dir;
    std::string report;
};

TEST_F(PosixFiles, TheOldFileStaysUntilTheNewOneIsCommitted) {
    injected = {};
    for (const Way& way : WAYS) {
        SCOPED_TRACE(way.name);
        // The directory is expected to show no new name, which holds only where the file system
        // can make such files.
        if (way.unnamed && !has_unnamed_files(dir)) continue;
        const HostFiles services = posix_file_services(way.calls);
        // Longer than the new 128 bytes, so writing over the old file in place would leave a tail
        // of 'o'.
        write_plain_file(report, std::string(300, 'o'));
        int handle = -1;
        ASSERT_EQ(services.create(report, handle), FileStatus::ok);
        ASSERT_EQ(services.write_record(handle, 0, filled('n').data()), FileStatus::ok);
        EXPECT_EQ(contents(report), std::string(300, 'o'));
        const Names while_written = entries_of(dir);
        if (way.unnamed) {
            // Nothing named, that a SIGKILL now would leave behind.
            EXPECT_EQ(while_written, Names{"ACBUSREP"});
        } else {
            ASSERT_EQ(while_written.size(), 2u);
            // A search from the end that may start no later than position 0 finds the text only at
            // the front, so 0 means that the name begins with it.
            EXPECT_EQ(while_written[0].rfind(".ACBUSREP.", 0), 0u) << while_written[0];
            struct stat new_file {};
            // lstat looks at the name itself, so a link there would not pass for a regular file.
            ASSERT_EQ(lstat((dir + "/" + while_written[0]).c_str(), &new_file), 0);
            EXPECT_TRUE(S_ISREG(new_file.st_mode));
        }
        EXPECT_EQ(services.commit(handle), FileStatus::ok);
        EXPECT_EQ(contents(report), std::string(128, 'n'));
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    }
}

TEST_F(PosixFiles, ASigkillWhileTheFileIsWrittenLeavesOnlyTheOldOne) {
    if (!has_unnamed_files(dir)) GTEST_SKIP() << "no unnamed files here: a hidden file stays";
    write_plain_file(report, "old report");
    const int status = exit_status_of_child([&] {
        int handle = -1;
        if (files.create(report, handle) != FileStatus::ok) return 10;
        if (files.write_record(handle, 0, filled('n').data()) != FileStatus::ok) return 11;
        // SIGKILL cannot be caught, so no code of the process can tidy up; only the kernel's
        // closing of the descriptors makes the unnamed file go.
        kill(getpid(), SIGKILL);
        return 12;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(contents(report), "old report");
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, ADiscardedFileLeavesTheOldOneAndNothingElse) {
    write_plain_file(report, "old report");
    int handle = -1;
    ASSERT_EQ(files.create(report, handle), FileStatus::ok);
    ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
    // Ends the handle without a commit. The checks hold for either way, so this test needs no
    // question about unnamed files.
    files.discard(handle);
    EXPECT_EQ(contents(report), "old report");
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, NewFilesOfOneNameNeverMeet) {
    injected = {};
    for (const Way& way : WAYS) {
        SCOPED_TRACE(way.name);
        // The first commit then finds no report and the second finds the one just committed, so
        // both situations are met in one round.
        std::filesystem::remove(report);
        const HostFiles services = posix_file_services(way.calls);
        int first = -1;
        int second = -1;
        ASSERT_EQ(services.create(report, first), FileStatus::ok);
        ASSERT_EQ(services.create(report, second), FileStatus::ok);
        ASSERT_EQ(services.write_record(first, 0, filled('1').data()), FileStatus::ok);
        ASSERT_EQ(services.write_record(second, 0, filled('2').data()), FileStatus::ok);
        if (!way.unnamed) {
            // Two hidden names at the same time: the second create must not reuse the name of the
            // first.
            EXPECT_EQ(entries_of(dir).size(), 2u);
        }
        EXPECT_EQ(services.commit(first), FileStatus::ok);
        EXPECT_EQ(contents(report), std::string(128, '1'));
        EXPECT_EQ(services.commit(second), FileStatus::ok);
        // The later commit wins as a whole: 128 times '2' and nothing left of the '1's.
        EXPECT_EQ(contents(report), std::string(128, '2'));
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    }
}

// The link itself is what the name holds, whatever it points to: a read-only
// file or a directory there does not keep it, and lends it no mode.
TEST_F(PosixFiles, SymbolicLinkIsReplacedAndItsTargetKept) {
    const std::string target = dir + "/target";
    struct Case {
        const char* name;
        mode_t mode;  // of a regular target; 0 for a directory
    };
    for (const Case c :
         {Case{"writable file", 0600}, Case{"read-only file", 0444}, Case{"directory", 0}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(target);
        std::filesystem::remove_all(report);
        // Mode 0 is the mark for a directory, not a mode to set.
        if (c.mode == 0) {
            ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
        } else {
            write_plain_file(target, "kept");
            ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        }
        ASSERT_EQ(symlink(target.c_str(), report.c_str()), 0);
        // Makes the expected mode certain: 0666 less 022 is 0644. The old umask is put back before
        // the next ASSERT can leave the test.
        const mode_t old_umask = umask(022);
        const FileStatus status = create_and_write(0, filled('n'));
        umask(old_umask);
        ASSERT_EQ(status, FileStatus::ok);

        struct stat report_status {};
        ASSERT_EQ(lstat(report.c_str(), &report_status), 0);
        EXPECT_TRUE(S_ISREG(report_status.st_mode));
        // The same in all three cases, so neither 0600 nor 0444 came over from the target. The
        // mask cuts off the bits for the file type.
        EXPECT_EQ(report_status.st_mode & 07777, 0644u);
        EXPECT_EQ(contents(report), std::string(128, 'n'));
        if (c.mode != 0) {
            EXPECT_EQ(contents(target), "kept");
        }
        EXPECT_EQ(entries_of(dir), (Names{"ACBUSREP", "target"}));
    }
}

TEST_F(PosixFiles, WhatIsPlantedWhileTheFileIsWrittenIsReplacedNotWrittenThrough) {
    const std::string elsewhere = dir + "/elsewhere";
    const std::string target = dir + "/target";
    write_plain_file(target, "kept");
    // Writing through the link would create the first target and overwrite the second, so both
    // kinds of damage would show. In the second round the report of the first one is already
    // there.
    for (const std::string& planted_target : {elsewhere, target}) {
        int handle = -1;
        ASSERT_EQ(files.create(report, handle), FileStatus::ok);
        // The link is planted after the create has looked at the name, so only the commit can meet
        // it.
        std::filesystem::remove(report);
        ASSERT_EQ(symlink(planted_target.c_str(), report.c_str()), 0);
        ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
        EXPECT_EQ(files.commit(handle), FileStatus::ok);
        struct stat report_status {};
        ASSERT_EQ(lstat(report.c_str(), &report_status), 0);
        EXPECT_TRUE(S_ISREG(report_status.st_mode));
        EXPECT_EQ(contents(report), std::string(128, 'n'));
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(contents(target), "kept");
    EXPECT_EQ(entries_of(dir), (Names{"ACBUSREP", "target"}));
}

TEST_F(PosixFiles, WhatTheDeleteWouldKeepRefusesTheCreate) {
    struct Case {
        const char* name;
        mode_t mode;  // of a regular ACBUSREP; 0 for a directory
        FileStatus status;
    };
    // The rows follow the owner's write bit: 0466 is refused although others may write, and 0200
    // is accepted although it gives no right to read. The answer has to come from the mode, since
    // root could write to all of these files.
    for (const Case c :
         {Case{"read-only", 0444, FileStatus::refused},
          Case{"readable by its owner only", 0400, FileStatus::refused},
          Case{"others may write", 0466, FileStatus::refused},
          Case{"a directory", 0, FileStatus::refused}, Case{"writable", 0644, FileStatus::ok},
          Case{"write-only", 0200, FileStatus::ok}}) {
        std::filesystem::remove_all(report);
        if (c.mode == 0) {
            ASSERT_EQ(mkdir(report.c_str(), 0755), 0);
        } else {
            write_plain_file(report, "old report");
            ASSERT_EQ(chmod(report.c_str(), c.mode), 0);
        }
        int handle = -1;
        ASSERT_EQ(files.create(report, handle), c.status) << c.name;
        if (c.status == FileStatus::ok) {
            // An accepted create has to be ended too. A discard gives back the handle and leaves
            // the old file in place.
            files.discard(handle);
        }
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"}) << c.name;
        // A directory has no text to compare, and a file of mode 0200 cannot be read back by an
        // ordinary user.
        if (c.mode != 0 && c.mode != 0200) {
            EXPECT_EQ(contents(report), "old report") << c.name;
        }
    }
}

TEST_F(PosixFiles, TheNewFileTakesTheOldOnesPermissionBits) {
    struct Case {
        mode_t old_mode;  // 0: no old file
        mode_t umask;
        mode_t new_mode;
    };
    // Without an old file the mode is 0666 less the umask: 002 gives 0664 and 077 gives 0600. With
    // one, its own bits count and the umask takes nothing away, so 0666 stays 0666 under 022.
    const Case cases[] = {
        {0, 022, 0644},    {0, 077, 0600},     {0600, 022, 0600},
        {0640, 077, 0640}, {0666, 022, 0666},  {0200, 022, 0200},
        {0604, 0, 0604},   {04755, 022, 0755},  // set-user-ID and the like are not permission bits
        {0, 002, 0664},
    };
    injected = {};
    for (const Way& way : WAYS) {
        const HostFiles services = posix_file_services(way.calls);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " old " + std::to_string(c.old_mode) + " umask " +
                         std::to_string(c.umask));
            // Otherwise the report of the previous row would lend its mode to a row that wants no
            // old file.
            std::filesystem::remove(report);
            if (c.old_mode != 0) {
                write_plain_file(report, "old");
                ASSERT_EQ(chmod(report.c_str(), c.old_mode), 0);
            }
            // The umask belongs to the whole process, so it is changed for the one call and put
            // back before anything can return early.
            const mode_t old_umask = umask(c.umask);
            const FileStatus status = replace_report(services, report);
            umask(old_umask);
            ASSERT_EQ(status, FileStatus::ok);
            struct stat report_status {};
            ASSERT_EQ(lstat(report.c_str(), &report_status), 0);
            EXPECT_EQ(report_status.st_mode & 07777, c.new_mode);
        }
    }
}

TEST_F(PosixFiles, RecordOneGivesA256ByteFile) {
    ASSERT_EQ(create_and_write(1, filled('r')), FileStatus::ok);
    // Records are numbered from 0 and lie at number times 128. Writing record 1 alone leaves bytes
    // 0 to 127 unwritten, and they read as zeros.
    EXPECT_EQ(contents(report), std::string(128, '\0') + std::string(128, 'r'));
}

TEST_F(PosixFiles, FileSizeLimitIsNoRoom) {
    // Room for one record and part of the next: the refused record is lost
    // whole. Its SIGXFSZ is ignored without a terminal, and passed over by the
    // termination handlers on one.
    for (const bool handled : {false, true}) {
        SCOPED_TRACE(handled ? "handled" : "ignored");
        std::filesystem::remove(report);
        int status = exit_status_of_child([&] {
            if (handled) {
                install_termination_handlers();
            } else {
                ignore_write_signals();
            }
            // 128 + 72 = 200 bytes: record 0 ends at 128 and fits, while record 1 would end at
            // 256, so at most 72 bytes of it find room.
            rlimit limit{FILE_RECORD_SIZE + 72, FILE_RECORD_SIZE + 72};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            int handle = -1;
            if (files.create(report, handle) != FileStatus::ok) return 11;
            if (files.write_record(handle, 0, filled('a').data()) != FileStatus::ok) return 12;
            if (files.write_record(handle, 1, filled('b').data()) != FileStatus::no_room) return 13;
            // A refused record does not spoil the file. The commit keeps the records before it,
            // and the length of 128 checked below shows that no part of the refused one remains.
            if (files.commit(handle) != FileStatus::ok) return 14;
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(contents(report), std::string(128, 'a'));
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    }
}

TEST_F(PosixFiles, UnwritableDirectoryRefusesCreate) {
    std::string locked = dir + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);  // whatever the umask
    int status = exit_status_of_child([&] {
        // Root may write into a directory whatever its mode, so the child gives up root before it
        // tries.
        if (geteuid() == 0) {
            const gid_t nobody = 65534;
            // Groups first, then the group id, the user id last: once the user id is gone, the
            // process may no longer change the other two.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
                return 10;
            }
        }
        int handle = -1;
        return files.create(locked + "/ACBUSREP", handle) == FileStatus::refused ? 0 : 11;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(entries_of(locked).empty());
}

TEST_F(PosixFiles, ATerminatingSignalLeavesTheOldFileAndNoNewOne) {
    write_plain_file(report, "old report");
    for (const Way& way : WAYS) {
        for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(way.name);
            const int status = exit_status_of_child([&] {
                // SIGQUIT would otherwise write a core file by default.
                const rlimit no_core{0, 0};
                setrlimit(RLIMIT_CORE, &no_core);
                install_termination_handlers();
                HostFiles child_files = posix_file_services(way.calls);
                // Two files are open at the same time, so the handler has to take care of each
                // unfinished one and not just of the latest.
                int first = -1;
                int second = -1;
                if (child_files.create(report, first) != FileStatus::ok) return 10;
                if (child_files.create(report, second) != FileStatus::ok) return 11;
                child_files.write_record(first, 0, filled('n').data());
                // raise returns only after the signal has been handled, so 12 means that the
                // process outlived it.
                raise(signal_number);
                return 12;
            });
            // SIGTERM is 15 and so gives 143.
            EXPECT_EQ(status, 128 + signal_number) << strsignal(signal_number);
            EXPECT_EQ(contents(report), "old report") << strsignal(signal_number);
            EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"}) << strsignal(signal_number);
        }
    }
}

// A child in a mount namespace of its own mounts a small tmpfs on `dir`, puts
// `old` there as ACBUSREP (when not empty), remounts it read-only and creates
// the report. The exit status is the FileStatus of the create, or
// NO_PRIVATE_MOUNT when the machine does not allow the mounts.
constexpr int NO_PRIVATE_MOUNT = 77;

int create_on_read_only_file_system(const std::string& dir, const std::string& old,
                                    mode_t old_mode) {
    return exit_status_of_child([&] {
        // Needs privileges that an ordinary user lacks. Failure here is a reason to skip the test,
        // not to fail it.
        if (unshare(CLONE_NEWNS) != 0) return NO_PRIVATE_MOUNT;
        // Where "/" is a shared mount, the mounts below would otherwise spread to the rest of the
        // system.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        // Covers the test's directory for this child alone. The mount goes away with the namespace
        // when the child ends, so nothing has to be unmounted.
        if (mount("acbus_test", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return NO_PRIVATE_MOUNT;
        }
        const std::string report = dir + "/ACBUSREP";
        if (!old.empty()) {
            write_plain_file(report, old);
            if (chmod(report.c_str(), old_mode) != 0) return 20;
        }
        // Comes after the old file is in place, since nothing can be written from here on.
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        HostFiles files = posix_file_services();
        int handle = -1;
        const FileStatus status = files.create(report, handle);
        // The child has to look for itself, because the parent sees the directory without this
        // mount.
        if (!old.empty() && contents(report) != old) return 21;
        if (entries_of(dir) != (old.empty() ? Names{} : Names{"ACBUSREP"})) return 22;
        return static_cast<int>(status);
    });
}

TEST_F(PosixFiles, AReadOnlyFileSystemIsAWriteProtectedDisk) {
    struct Case {
        const char* name;
        std::string old;
        mode_t old_mode;
    };
    // The last row differs from a writable disk, where an old file of mode 0444 makes the create
    // answer `refused`: here the read-only file system decides first.
    for (const Case& c : {Case{"no old file", "", 0}, Case{"an old file", "old report", 0644},
                          Case{"a read-only old file", "old report", 0444}}) {
        const int status = create_on_read_only_file_system(dir, c.old, c.old_mode);
        if (status == NO_PRIVATE_MOUNT) {
            GTEST_SKIP() << "this machine does not let a test mount a private read-only tmpfs";
        }
        EXPECT_EQ(status, static_cast<int>(FileStatus::write_protected)) << c.name;
    }
}

TEST_F(PosixFiles, ACommitThatFailsLeavesTheOldFileWholeAndNothingElse) {
    struct Case {
        InjectedFault fault;
        FileStatus status;
    };
    // The error decides the status, the step does not: ENOSPC is no_room at each of the four
    // steps. The third number picks the second linkat, which is reached because the first finds
    // the report's name taken by the old file.
    const Case cases[] = {
        {{'f', EIO}, FileStatus::media_error},
        {{'f', ENOSPC}, FileStatus::no_room},
        {{'f', EDQUOT}, FileStatus::no_room},
        {{'f', EROFS}, FileStatus::write_protected},
        {{'c', EIO}, FileStatus::media_error},
        {{'c', ENOSPC}, FileStatus::no_room},
        {{'c', EDQUOT}, FileStatus::no_room},
        {{'r', EPERM}, FileStatus::write_protected},
        {{'r', EACCES}, FileStatus::write_protected},
        {{'r', EROFS}, FileStatus::write_protected},
        {{'r', ENOSPC}, FileStatus::no_room},
        {{'r', EDQUOT}, FileStatus::no_room},
        {{'r', EIO}, FileStatus::media_error},
        {{'r', EBUSY}, FileStatus::refused},
        {{'r', EISDIR}, FileStatus::refused},
        {{'r', EXDEV}, FileStatus::refused},
        // The hidden name that an unnamed file takes on its way.
        {{'l', ENOSPC}, FileStatus::no_room},
        {{'l', EDQUOT}, FileStatus::no_room},
        {{'l', EIO}, FileStatus::media_error},
        {{'l', EPERM}, FileStatus::write_protected},
        {{'l', EMLINK}, FileStatus::refused},
        {{'l', ENOSPC, 2}, FileStatus::no_room},
        {{'l', EPERM, 2}, FileStatus::write_protected},
    };
    for (const Way& way : WAYS) {
        if (way.unnamed && !has_unnamed_files(dir)) continue;
        const HostFiles traced = posix_file_services(way.calls);
        for (const Case& c : cases) {
            // The named way has its name since the create and links nothing, so this fault would
            // not be met and the commit would succeed.
            if (c.fault.step == 'l' && !way.unnamed) continue;
            SCOPED_TRACE(std::string(way.name) + " " + c.fault.step + " " +
                         std::strerror(c.fault.error));
            write_plain_file(report, "old report");
            injected = {};
            int handle = -1;
            ASSERT_EQ(traced.create(report, handle), FileStatus::ok);
            ASSERT_EQ(traced.write_record(handle, 0, filled('n').data()), FileStatus::ok);
            // Armed only now, so that create and write pass and the fault falls into the commit.
            // The assignment also starts the count for `at` anew.
            injected = c.fault;
            EXPECT_EQ(traced.commit(handle), c.status);
            injected = {};
            EXPECT_EQ(contents(report), "old report");
            // A hidden name taken before the failing step must be gone again.
            EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
            // A failed commit uses up the handle as a successful one does, so the caller must
            // neither commit nor discard it again.
            EXPECT_FALSE(is_open(handle));
        }
    }
}

TEST_F(PosixFiles, ACommitThatFailsWithoutAnOldFileLeavesNothing) {
    struct Case {
        InjectedFault fault;
        FileStatus status;
    };
    // For an unnamed file the steps are fsync, link, close, so a failing close has to take the
    // report's name away again. For a hidden one the close comes before the rename, and only the
    // hidden name has to go.
    const Case cases[] = {
        {{'f', EIO}, FileStatus::media_error},
        {{'l', ENOSPC}, FileStatus::no_room},
        // After the new file took the report's name.
        {{'c', EIO}, FileStatus::media_error},
        {{'c', EDQUOT}, FileStatus::no_room},
    };
    for (const Way& way : WAYS) {
        if (way.unnamed && !has_unnamed_files(dir)) continue;
        const HostFiles traced = posix_file_services(way.calls);
        for (const Case& c : cases) {
            if (c.fault.step == 'l' && !way.unnamed) continue;
            SCOPED_TRACE(std::string(way.name) + " " + c.fault.step + " " +
                         std::strerror(c.fault.error));
            std::filesystem::remove(report);
            injected = {};
            int handle = -1;
            ASSERT_EQ(traced.create(report, handle), FileStatus::ok);
            ASSERT_EQ(traced.write_record(handle, 0, filled('n').data()), FileStatus::ok);
            injected = c.fault;
            EXPECT_EQ(traced.commit(handle), c.status);
            injected = {};
            // With no old report to fall back on, an empty directory is the right outcome: a
            // report under its name always means a commit that succeeded.
            EXPECT_EQ(entries_of(dir), Names{});
            EXPECT_FALSE(is_open(handle));
        }
    }
}

// An unnamed file takes the report's name straight where no old report has
// it; beside an old one the link to its own name fails, and it goes by way of
// a hidden name.
TEST_F(PosixFiles, TheRecordsReachTheDiskBeforeTheNameMovesToThem) {
    injected = {};
    for (const Way& way : WAYS) {
        if (way.unnamed && !has_unnamed_files(dir)) continue;
        const HostFiles traced = posix_file_services(way.calls);
        for (const bool old_exists : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (old_exists ? ", an old report" : ", none"));
            std::filesystem::remove(report);
            if (old_exists) write_plain_file(report, "old report");
            int handle = -1;
            ASSERT_EQ(traced.create(report, handle), FileStatus::ok);
            ASSERT_EQ(traced.write_record(handle, 0, filled('n').data()), FileStatus::ok);
            // Drops the steps of the create, so that the trace holds those of the commit alone.
            call_trace.clear();
            EXPECT_EQ(traced.commit(handle), FileStatus::ok);
            // fsync is first in all three. A hidden file is then closed and renamed. An unnamed
            // one is linked once where the name is free; beside an old report that link fails, a
            // second one gives the hidden name, and close and rename follow.
            EXPECT_EQ(call_trace, !way.unnamed ? "fcr" : old_exists ? "fllcr" : "flc");
            EXPECT_EQ(contents(report), std::string(128, 'n'));
            EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
        }
    }
}

// The moment the unnamed file takes a name is the one a SIGKILL could leave a
// hidden file at; where no old report has the name, that name is the report's.
TEST_F(PosixFiles, ASigkillAsTheNewReportTakesItsNameLeavesOnlyThatReport) {
    if (!has_unnamed_files(dir)) GTEST_SKIP() << "no unnamed files here: a hidden file stays";
    const FileSystemCalls killed_at_link{
        traced_open, traced_fsync, traced_close,
        [](int from_dir, const char* from, int to_dir, const char* to, int flags) {
            // The real link is made first and the kill follows only if it succeeded, so the
            // process dies with the name given and the descriptor still open.
            const int linked = linkat(from_dir, from, to_dir, to, flags);
            if (linked == 0) kill(getpid(), SIGKILL);
            return linked;
        },
        traced_rename};
    injected = {};
    const int status = exit_status_of_child([&] {
        const HostFiles services = posix_file_services(killed_at_link);
        // Reached only if the process is not killed; 20 is added so that a FileStatus can be told
        // from the other results.
        return static_cast<int>(replace_report(services, report)) + 20;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    // The records are complete, because the fsync of the commit came before the link.
    EXPECT_EQ(contents(report), std::string(128, 'n'));
}

// The descriptor is gone after an interrupted close, and the records were on
// the disk before it: the commit goes on.
TEST_F(PosixFiles, AnInterruptedCloseStillCommits) {
    for (const Way& way : WAYS) {
        if (way.unnamed && !has_unnamed_files(dir)) continue;
        const HostFiles traced = posix_file_services(way.calls);
        for (const bool old_exists : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (old_exists ? ", an old report" : ", none"));
            std::filesystem::remove(report);
            if (old_exists) write_plain_file(report, "old report");
            // Linux frees the descriptor even when close reports EINTR. Closing again could hit a
            // descriptor that was opened in the meantime, so the error has to be passed over, not
            // retried.
            injected = {'c', EINTR};
            EXPECT_EQ(replace_report(traced, report), FileStatus::ok);
            injected = {};
            EXPECT_EQ(contents(report), std::string(128, 'n'));
            EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
        }
    }
}

// Each error by which a system or a file system refuses an unnamed file.
TEST_F(PosixFiles, WithoutUnnamedFilesTheNewFileHasAHiddenName) {
    injected = {};
    const HostFiles services = posix_file_services(WITHOUT_UNNAMED_FILES);
    // EISDIR is what a kernel that does not know O_TMPFILE answers: it sees a directory opened for
    // writing.
    for (const int refusal : {EOPNOTSUPP, EISDIR, EINVAL}) {
        SCOPED_TRACE(std::strerror(refusal));
        std::filesystem::remove(report);
        // Read at each open, so the services made above follow the change.
        unnamed_file_refusal = refusal;
        int handle = -1;
        ASSERT_EQ(services.create(report, handle), FileStatus::ok);
        const Names while_written = entries_of(dir);
        ASSERT_EQ(while_written.size(), 1u);
        EXPECT_EQ(while_written[0].rfind(".ACBUSREP.", 0), 0u) << while_written[0];
        ASSERT_EQ(services.write_record(handle, 0, filled('n').data()), FileStatus::ok);
        EXPECT_EQ(services.commit(handle), FileStatus::ok);
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    }
    // Tests that run later in the same process use the same global.
    unnamed_file_refusal = EOPNOTSUPP;
}

// Runs `check` in a child as the user nobody, when the test runs as root; 77
// when it does not.
template <class Check>
int exit_status_as_nobody(Check check) {
    // Only root can change to another user. The caller takes 77 as a reason to skip.
    if (geteuid() != 0) return 77;
    return exit_status_of_child([&] {
        const gid_t nobody = 65534;
        // Same order as above: the user id goes last, because the right to change the groups goes
        // with it.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) return 10;
        return check();
    });
}

TEST_F(PosixFiles, AnotherUsersReportInAStickyDirectoryIsKept) {
    const std::string shared = dir + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    // Everybody may make files here, but the sticky bit lets only the owner of a file or of the
    // directory, or a privileged user, rename over it. chmod is needed because the umask cuts the
    // mode given to mkdir.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string theirs = shared + "/ACBUSREP";
    write_plain_file(theirs, "their report");
    ASSERT_EQ(chmod(theirs.c_str(), 0644), 0);
    const int status = exit_status_as_nobody(
        [&] { return static_cast<int>(replace_report(posix_file_services(), theirs)); });
    if (status == 77) GTEST_SKIP() << "needs root, to own the file that another user meets";
    // The other user can make a new file here, but renaming it over this one fails with EPERM,
    // which counts as write-protected when it comes from the commit.
    EXPECT_EQ(status, static_cast<int>(FileStatus::write_protected));
    EXPECT_EQ(contents(theirs), "their report");
    EXPECT_EQ(entries_of(shared), Names{"ACBUSREP"});
}

// Sets the inode flags of a file for as long as it lives.
struct InodeFlags {
    // Stays open as long as the object lives: the destructor takes the flags off through it.
    int fd = -1;
    // False when the file could not be opened or the flags were not accepted; the destructor then
    // leaves the flags alone and the test is skipped.
    bool set = false;
    InodeFlags(const std::string& path, int flags) {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int now = 0;
        if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &now) != 0) return;
        // Adds to the flags that the file already has, since the second ioctl replaces the whole
        // set.
        now |= flags;
        set = ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    ~InodeFlags() {
        if (set) {
            int now = 0;
            ioctl(fd, FS_IOC_GETFLAGS, &now);
            // Takes off both flags, whichever was set; the others are read anew and stay.
            now &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
            ioctl(fd, FS_IOC_SETFLAGS, &now);
        }
        if (fd >= 0) close(fd);
    }
};

TEST_F(PosixFiles, AnImmutableOrAppendOnlyReportIsKept) {
    for (const int flag : {FS_IMMUTABLE_FL, FS_APPEND_FL}) {
        SCOPED_TRACE(flag == FS_IMMUTABLE_FL ? "immutable" : "append-only");
        std::filesystem::remove_all(report);
        write_plain_file(report, "old report");
        FileStatus status;
        {
            // The inner block takes the flag off before the next round and before TearDown, both
            // of which must be able to remove the file.
            const InodeFlags flags(report, flag);
            if (!flags.set) GTEST_SKIP() << "this file system or user cannot set inode flags";
            status = replace_report(files, report);
        }
        // Mode 0644 alone would allow the replacement. The flag is what forbids it, and the system
        // reports that as EPERM.
        EXPECT_EQ(status, FileStatus::write_protected);
        EXPECT_EQ(contents(report), "old report");
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
    }
}

TEST_F(PosixFiles, ADirectoryPutInTheReportsPlaceWhileItIsWrittenIsKept) {
    write_plain_file(report, "old report");
    int handle = -1;
    ASSERT_EQ(files.create(report, handle), FileStatus::ok);
    ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
    // The create met a regular file and accepted it. The change comes afterwards, so the refusal
    // has to come from the commit.
    std::filesystem::remove(report);
    ASSERT_EQ(mkdir(report.c_str(), 0755), 0);
    // A file cannot be renamed over a directory: the system answers EISDIR, which counts as
    // refused.
    EXPECT_EQ(files.commit(handle), FileStatus::refused);
    EXPECT_TRUE(std::filesystem::is_directory(report));
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

// Runs `check` in a child with a mount namespace of its own.
template <class Check>
int exit_status_in_private_mounts(Check check) {
    return exit_status_of_child([&] {
        if (unshare(CLONE_NEWNS) != 0) return NO_PRIVATE_MOUNT;
        // Mounts that `check` makes stay in this namespace and vanish with the child.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        return check();
    });
}

TEST_F(PosixFiles, AReportThatIsAMountPointIsKept) {
    const std::string mounted = dir + "/mounted";
    write_plain_file(mounted, "mounted report");
    // A bind mount of a file needs an existing file to lie on; this empty one is covered by it.
    write_plain_file(report, "");
    const int status = exit_status_in_private_mounts([&] {
        if (mount(mounted.c_str(), report.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        const FileStatus replaced = replace_report(files, report);
        if (contents(report) != "mounted report") return 20;
        if (entries_of(dir) != (Names{"ACBUSREP", "mounted"})) return 21;
        // The cast is needed: all returns of the lambda must have one type, and NO_PRIVATE_MOUNT
        // is an int.
        return static_cast<int>(replaced);
    });
    if (status == NO_PRIVATE_MOUNT) GTEST_SKIP() << "this machine does not let a test bind-mount";
    // A mount point cannot be renamed over: the system answers EBUSY, which counts as refused.
    EXPECT_EQ(status, static_cast<int>(FileStatus::refused));
}

TEST_F(PosixFiles, NoFreeInodeForTheNewFileIsNoRoom) {
    const int status = exit_status_in_private_mounts([&] {
        // Two inodes: the directory's own and the old report's.
        if (mount("acbus_test", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=2") != 0) {
            return NO_PRIVATE_MOUNT;
        }
        write_plain_file(report, "old report");
        // If even the old report found no room, the test has no ground to stand on and is skipped.
        if (contents(report) != "old report") return NO_PRIVATE_MOUNT;
        int handle = -1;
        // A file without a name needs an inode as well, so both ways fail here, before a single
        // record is written.
        const FileStatus created = files.create(report, handle);
        if (contents(report) != "old report") return 20;
        if (entries_of(dir) != Names{"ACBUSREP"}) return 21;
        return static_cast<int>(created);
    });
    if (status == NO_PRIVATE_MOUNT) {
        GTEST_SKIP() << "this machine does not let a test mount a private tmpfs";
    }
    EXPECT_EQ(status, static_cast<int>(FileStatus::no_room));
}

TEST(FileStatusOfErrno, HostFailuresAsDiskFailures) {
    struct Row {
        int error;
        // True for an error met while writing or committing, false for one from the create.
        bool writing;
        FileStatus status;
    };
    // The step matters for some errors only: EPERM and EACCES refuse a create but count as write
    // protection later, and EFBIG is no_room only while writing. EROFS, ENOSPC and EDQUOT mean the
    // same in both. Errors about the name or the handle, such as EEXIST, EBUSY or EBADF, are
    // refused.
    const Row rows[] = {
        {EROFS, false, FileStatus::write_protected},
        {EROFS, true, FileStatus::write_protected},
        {ENXIO, true, FileStatus::not_ready},
        {ENODEV, false, FileStatus::not_ready},
        {ENOMEDIUM, true, FileStatus::not_ready},
        {EIO, true, FileStatus::media_error},
        {ENOSPC, true, FileStatus::no_room},
        {EDQUOT, true, FileStatus::no_room},
        {EFBIG, true, FileStatus::no_room},
        {EFBIG, false, FileStatus::refused},
        // No free inode for a new file is a full disk too.
        {ENOSPC, false, FileStatus::no_room},
        {EDQUOT, false, FileStatus::no_room},
        {EACCES, false, FileStatus::refused},
        {EPERM, false, FileStatus::refused},
        {EEXIST, false, FileStatus::refused},
        {EBADF, true, FileStatus::refused},
        {EPERM, true, FileStatus::write_protected},
        {EACCES, true, FileStatus::write_protected},
        {EBUSY, true, FileStatus::refused},
        {EISDIR, true, FileStatus::refused},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(file_status_of_errno(row.error, row.writing), row.status)
            << row.error << (row.writing ? " writing" : " creating");
    }
}

}  // namespace
}  // namespace acbus
