#include "platform/posix_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/process_host.h"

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
        files.close(handle);
        return status;
    }

    HostFiles files = posix_file_services();
    std::string dir;
    std::string report;
};

TEST_F(PosixFiles, CreateReplacesAnExistingFile) {
    write_plain_file(report, std::string(300, 'o'));
    files.remove(report);
    ASSERT_EQ(create_and_write(0, filled('n')), FileStatus::ok);
    EXPECT_EQ(contents(report), std::string(128, 'n'));
}

TEST_F(PosixFiles, SymbolicLinkIsReplacedAndItsTargetKept) {
    std::string target = dir + "/target";
    write_plain_file(target, "kept");
    ASSERT_EQ(symlink(target.c_str(), report.c_str()), 0);
    files.remove(report);
    ASSERT_EQ(create_and_write(0, filled('n')), FileStatus::ok);

    struct stat report_status {};
    ASSERT_EQ(lstat(report.c_str(), &report_status), 0);
    EXPECT_TRUE(S_ISREG(report_status.st_mode));
    EXPECT_EQ(contents(target), "kept");
}

TEST_F(PosixFiles, CreateRefusesWhatAppearedAfterTheRemove) {
    write_plain_file(report, "planted");
    int handle = -1;
    EXPECT_EQ(files.create(report, handle), FileStatus::refused);
    EXPECT_EQ(contents(report), "planted");

    std::filesystem::remove(report);
    std::string elsewhere = dir + "/elsewhere";
    ASSERT_EQ(symlink(elsewhere.c_str(), report.c_str()), 0);
    EXPECT_EQ(files.create(report, handle), FileStatus::refused);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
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
        files.close(handle);
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(report), std::string(128, 'a'));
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
