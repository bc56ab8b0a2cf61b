#include "platform/posix_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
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

Record filled(char c) {
    Record record;
    record.fill(static_cast<std::uint8_t>(c));
    return record;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_plain_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `check` in a child process and gives its exit status: for what changes
// the whole process (limits, user ids).
template <class Check>
int exit_status_of_child(Check check) {
    pid_t child = fork();
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names in a directory, "." and ".." left out, sorted.
std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

class PosixFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/acbus_platform_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(dir.c_str(), 0755);  // the unprivileged child must reach into it
        report = dir + "/ACBUSREP";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    FileStatus create_and_write(std::uint32_t record_number, const Record& record) {
        int handle = -1;
        FileStatus status = files.create(report, handle);
        if (status != FileStatus::ok) return status;
        status = files.write_record(handle, record_number, record.data());
        files.commit(handle);
        return status;
    }

    HostFiles files = posix_file_services();
    std::string dir;
    std::string report;
};

TEST_F(PosixFiles, TheOldFileStaysUntilTheNewOneIsCommitted) {
    write_plain_file(report, std::string(300, 'o'));
    int handle = -1;
    ASSERT_EQ(files.create(report, handle), FileStatus::ok);
    ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
    EXPECT_EQ(contents(report), std::string(300, 'o'));
    const Names while_written = entries_of(dir);
    ASSERT_EQ(while_written.size(), 2u);
    EXPECT_EQ(while_written[0].rfind(".ACBUSREP.", 0), 0u) << while_written[0];
    struct stat new_file {};
    ASSERT_EQ(lstat((dir + "/" + while_written[0]).c_str(), &new_file), 0);
    EXPECT_TRUE(S_ISREG(new_file.st_mode));

    files.commit(handle);
    EXPECT_EQ(contents(report), std::string(128, 'n'));
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, ADiscardedFileLeavesTheOldOneAndNothingElse) {
    write_plain_file(report, "old report");
    int handle = -1;
    ASSERT_EQ(files.create(report, handle), FileStatus::ok);
    ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
    files.discard(handle);
    EXPECT_EQ(contents(report), "old report");
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, NewFilesOfOneNameNeverMeet) {
    int first = -1;
    int second = -1;
    ASSERT_EQ(files.create(report, first), FileStatus::ok);
    ASSERT_EQ(files.create(report, second), FileStatus::ok);
    ASSERT_EQ(files.write_record(first, 0, filled('1').data()), FileStatus::ok);
    ASSERT_EQ(files.write_record(second, 0, filled('2').data()), FileStatus::ok);
    EXPECT_EQ(entries_of(dir).size(), 2u);
    files.commit(first);
    EXPECT_EQ(contents(report), std::string(128, '1'));
    files.commit(second);
    EXPECT_EQ(contents(report), std::string(128, '2'));
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, SymbolicLinkIsReplacedAndItsTargetKept) {
    std::string target = dir + "/target";
    write_plain_file(target, "kept");
    ASSERT_EQ(symlink(target.c_str(), report.c_str()), 0);
    ASSERT_EQ(create_and_write(0, filled('n')), FileStatus::ok);

    struct stat report_status {};
    ASSERT_EQ(lstat(report.c_str(), &report_status), 0);
    EXPECT_TRUE(S_ISREG(report_status.st_mode));
    EXPECT_EQ(contents(report), std::string(128, 'n'));
    EXPECT_EQ(contents(target), "kept");
}

TEST_F(PosixFiles, WhatIsPlantedWhileTheFileIsWrittenIsReplacedNotWrittenThrough) {
    const std::string elsewhere = dir + "/elsewhere";
    const std::string target = dir + "/target";
    write_plain_file(target, "kept");
    for (const std::string& planted_target : {elsewhere, target}) {
        int handle = -1;
        ASSERT_EQ(files.create(report, handle), FileStatus::ok);
        std::filesystem::remove(report);
        ASSERT_EQ(symlink(planted_target.c_str(), report.c_str()), 0);
        ASSERT_EQ(files.write_record(handle, 0, filled('n').data()), FileStatus::ok);
        files.commit(handle);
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
            files.discard(handle);
        }
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"}) << c.name;
        if (c.mode != 0 && c.mode != 0200) {
            EXPECT_EQ(contents(report), "old report") << c.name;
        }
    }
}

TEST_F(PosixFiles, TheNewFileHasTheModeOfAFreshOne) {
    write_plain_file(report, "old");
    ASSERT_EQ(chmod(report.c_str(), 0600), 0);
    const mode_t old_umask = umask(022);
    const FileStatus status = create_and_write(0, filled('n'));
    umask(old_umask);
    ASSERT_EQ(status, FileStatus::ok);
    struct stat report_status {};
    ASSERT_EQ(stat(report.c_str(), &report_status), 0);
    EXPECT_EQ(report_status.st_mode & 07777, 0644u);
}

TEST_F(PosixFiles, RecordOneGivesA256ByteFile) {
    ASSERT_EQ(create_and_write(1, filled('r')), FileStatus::ok);
    EXPECT_EQ(contents(report), std::string(128, '\0') + std::string(128, 'r'));
}

TEST_F(PosixFiles, FileSizeLimitIsNoRoom) {
    // Room for one record and part of the next: the refused record is lost whole.
    int status = exit_status_of_child([&] {
        ignore_write_signals();
        rlimit limit{FILE_RECORD_SIZE + 72, FILE_RECORD_SIZE + 72};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        int handle = -1;
        if (files.create(report, handle) != FileStatus::ok) return 11;
        if (files.write_record(handle, 0, filled('a').data()) != FileStatus::ok) return 12;
        if (files.write_record(handle, 1, filled('b').data()) != FileStatus::no_room) return 13;
        files.commit(handle);
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(report), std::string(128, 'a'));
    EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"});
}

TEST_F(PosixFiles, UnwritableDirectoryRefusesCreate) {
    std::string locked = dir + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);  // whatever the umask
    int status = exit_status_of_child([&] {
        if (geteuid() == 0) {
            const gid_t nobody = 65534;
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
    for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
        const int status = exit_status_of_child([&] {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            install_termination_handlers();
            HostFiles child_files = posix_file_services();
            int first = -1;
            int second = -1;
            if (child_files.create(report, first) != FileStatus::ok) return 10;
            if (child_files.create(report, second) != FileStatus::ok) return 11;
            child_files.write_record(first, 0, filled('n').data());
            raise(signal_number);
            return 12;
        });
        EXPECT_EQ(status, 128 + signal_number) << strsignal(signal_number);
        EXPECT_EQ(contents(report), "old report") << strsignal(signal_number);
        EXPECT_EQ(entries_of(dir), Names{"ACBUSREP"}) << strsignal(signal_number);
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
        if (unshare(CLONE_NEWNS) != 0) return NO_PRIVATE_MOUNT;
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        if (mount("acbus_test", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return NO_PRIVATE_MOUNT;
        }
        const std::string report = dir + "/ACBUSREP";
        if (!old.empty()) {
            write_plain_file(report, old);
            if (chmod(report.c_str(), old_mode) != 0) return 20;
        }
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return NO_PRIVATE_MOUNT;
        }
        HostFiles files = posix_file_services();
        int handle = -1;
        const FileStatus status = files.create(report, handle);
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
    for (const Case& c : {Case{"no old file", "", 0}, Case{"an old file", "old report", 0644},
                          Case{"a read-only old file", "old report", 0444}}) {
        const int status = create_on_read_only_file_system(dir, c.old, c.old_mode);
        if (status == NO_PRIVATE_MOUNT) {
            GTEST_SKIP() << "this machine does not let a test mount a private read-only tmpfs";
        }
        EXPECT_EQ(status, static_cast<int>(FileStatus::write_protected)) << c.name;
    }
}

TEST(FileStatusOfErrno, HostFailuresAsDiskFailures) {
    struct Row {
        int error;
        bool writing;
        FileStatus status;
    };
    const Row rows[] = {
        {EROFS, false, FileStatus::write_protected}, {EROFS, true, FileStatus::write_protected},
        {ENXIO, true, FileStatus::not_ready},        {ENODEV, false, FileStatus::not_ready},
        {ENOMEDIUM, true, FileStatus::not_ready},    {EIO, true, FileStatus::media_error},
        {ENOSPC, true, FileStatus::no_room},         {EDQUOT, true, FileStatus::no_room},
        {EFBIG, true, FileStatus::no_room},          {ENOSPC, false, FileStatus::refused},
        {EACCES, false, FileStatus::refused},        {EEXIST, false, FileStatus::refused},
        {EBADF, true, FileStatus::refused},          {EPERM, true, FileStatus::refused},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(file_status_of_errno(row.error, row.writing), row.status)
            << row.error << (row.writing ? " writing" : " creating");
    }
}

}  // namespace
}  // namespace acbus
