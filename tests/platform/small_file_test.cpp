// The reading of a file that an argument names: the whole of a small regular
// file, and anything else refused at once with its reason.

#include "platform/small_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace acbus {
namespace {

using Outcome = SmallFileText::Outcome;

std::string written(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(SmallFile, AFileWithinTheBoundIsReadWhole) {
    const std::string full = written("small_file_full.txt", std::string(100, 'a'));
    const std::string link = ::testing::TempDir() + "small_file_link.txt";
    std::remove(link.c_str());
    ASSERT_EQ(symlink(full.c_str(), link.c_str()), 0);
    for (const std::string& path : {full, link}) {
        const SmallFileText read = read_small_file(path, 100);
        EXPECT_EQ(read.outcome, Outcome::read) << path << ": " << read.reason;
        EXPECT_EQ(read.text, std::string(100, 'a')) << path;
    }
    const SmallFileText empty = read_small_file(written("small_file_empty.txt", ""), 100);
    EXPECT_EQ(empty.outcome, Outcome::read);
    EXPECT_EQ(empty.text, "");
    std::remove(link.c_str());
    std::remove(full.c_str());
}

// A file of the system's own tells the size 0 whatever it holds: the bound
// holds by what is read, not by what the size says.
TEST(SmallFile, AFileBeyondTheBoundIsTooLargeWhateverItsSizeSays) {
    const std::string over = written("small_file_over.txt", std::string(101, 'a'));
    EXPECT_EQ(read_small_file(over, 100).outcome, Outcome::too_large);
    std::remove(over.c_str());
    struct stat status {};
    ASSERT_EQ(stat("/proc/self/status", &status), 0);
    ASSERT_EQ(status.st_size, 0);
    EXPECT_EQ(read_small_file("/proc/self/status", 16).outcome, Outcome::too_large);
    const SmallFileText whole = read_small_file("/proc/self/status", 64 * 1024);
    EXPECT_EQ(whole.outcome, Outcome::read) << whole.reason;
    EXPECT_TRUE(whole.text.starts_with("Name:")) << whole.text;
}

// A FIFO that nobody writes would hold an open or a read for ever; a device
// may never end. Neither is opened.
TEST(SmallFile, AnythingButARegularFileIsRefusedWithItsReason) {
    const std::string fifo = ::testing::TempDir() + "small_file_fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } rows[] = {
        {::testing::TempDir() + "small_file_missing.txt", "No such file or directory"},
        {::testing::TempDir() + "small_file_missing/x.txt", "No such file or directory"},
        {::testing::TempDir(), "is a directory, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {"", "No such file or directory"},
    };
    for (const auto& row : rows) {
        const SmallFileText read = read_small_file(row.path, 64 * 1024);
        EXPECT_EQ(read.outcome, Outcome::refused) << row.path;
        EXPECT_EQ(read.reason, row.reason) << row.path;
        EXPECT_EQ(read.text, "") << row.path;
    }
    std::remove(fifo.c_str());
}

}  // namespace
}  // namespace acbus
