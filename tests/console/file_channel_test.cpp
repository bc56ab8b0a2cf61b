// File channels: whole 128-byte records, the end-of-file byte at close, and
// the column the print layer reads.

#include "console/file_channel.h"

#include <gtest/gtest.h>

#include <string>

#include "console/runtime_error.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

// Drives a file channel on a scripted disk and compares the bytes that end up under the one name
// ACBUSREP. The session holds the files, the failure to play and the count of open handles, and
// the console built on it is what the channel functions work through. A test sets its failure
// first, then opens, writes and closes. A full record goes out only when the next byte arrives, so
// a refusal shows at that byte or at the close, not at the byte that filled the record.
struct FileFixture : ::testing::Test {
    ScriptedSession session;
    // Declared after session because members are initialised in that order and the console is
    // started on it. Tests still change session.files later, and the console meets those changes.
    Console console = console_start(scripted_host(session));

    // Always channel number 1, so a test that opens again must have closed first. An error in the
    // creation leaves through open_output, before the channel is looked up.
    FileChannel& open() {
        open_output(console, 1, "ACBUSREP");
        return file_channel(console, 1);
    }
    void write(FileChannel& channel, std::string_view bytes) {
        for (char c : bytes) file_write_char(console, channel, static_cast<std::uint8_t>(c));
    }
    // Looked up anew at each call, as a close can put a new file under the name; at throws if
    // there is none.
    const std::vector<std::uint8_t>& file() { return session.files.files.at("ACBUSREP"); }
};

// The end byte counts towards the size: 127 bytes and the 0x1A just fill one record, while 128
// bytes push the 0x1A into a second, giving 256. 300 bytes need 301 places, so three records, 384.
// An empty text still makes one record.
TEST_F(FileFixture, CloseEndsTheTextWithTheEndOfFileByteInWholeRecords) {
    struct Case {
        std::size_t text_bytes;
        std::size_t file_size;
    };
    for (const Case c :
         {Case{0, 128}, Case{100, 128}, Case{127, 128}, Case{128, 256}, Case{300, 384}}) {
        FileChannel& channel = open();
        write(channel, std::string(c.text_bytes, 'a'));
        close_all_files(console);
        ASSERT_EQ(file().size(), c.file_size) << c.text_bytes;
        EXPECT_EQ(file()[c.text_bytes], END_OF_FILE_BYTE) << c.text_bytes;
        EXPECT_EQ(file_text(file()).substr(0, c.text_bytes), std::string(c.text_bytes, 'a'));
        EXPECT_TRUE(console.files.empty());
    }
}

// The old file is longer than the new one, so a single z left in the record would show that old
// bytes had come through.
TEST_F(FileFixture, AnExistingFileIsReplaced) {
    session.files.files["ACBUSREP"] = std::vector<std::uint8_t>(1000, 'z');
    FileChannel& channel = open();
    write(channel, "new");
    close_all_files(console);
    EXPECT_EQ(file().size(), 128u);
    EXPECT_EQ(file_text(file()).substr(0, 4), "new\x1A");
    EXPECT_EQ(file_text(file()).find('z'), std::string::npos);
}

// 300 bytes have already sent two full records out by the time of the first comparison, yet the
// name still gives the old bytes. Only the close puts the new file there.
TEST_F(FileFixture, TheOldFileStaysUntilTheClose) {
    const std::vector<std::uint8_t> old(1000, 'z');
    session.files.files["ACBUSREP"] = old;
    FileChannel& channel = open();
    write(channel, std::string(300, 'a'));
    EXPECT_EQ(file(), old);
    close_all_files(console);
    EXPECT_EQ(file().size(), 384u);
    EXPECT_EQ(session.files.open_handles, 0);
}

TEST_F(FileFixture, AFileThatGetsNoRecordLeavesTheOldOne) {
    const std::vector<std::uint8_t> old(1000, 'z');
    session.files.files["ACBUSREP"] = old;
    session.files.failing_record = 0;
    // Filling the record does not write it, so these 128 bytes pass although record 0 is set to
    // fail; the b after them forces the write and meets the error.
    FileChannel& channel = open();
    write(channel, std::string(128, 'a'));
    EXPECT_THROW(write(channel, "b"), RuntimeError);
    close_all_files(console);
    EXPECT_EQ(file(), old);
    EXPECT_EQ(session.files.open_handles, 0);
}

// A disk failure (70, 71, 72) leaves the channel open; the close at the end of
// the run tries the refused record again.
struct RetryCase {
    const char* name;
    FileStatus status;
    int failing_writes;    // how often the record is refused; 2 is the first try and the retry
    std::string expected;  // the file after the end of the run
};

// Records count from 0, so the first 128 bytes get through and the second record is refused when
// the b arrives. That b is not kept: after the retry the file holds the 256 a's, then the 0x1A.
TEST_F(FileFixture, ARecordRefusedByTheDiskKeepsItsTextForTheRetry) {
    const std::string a(256, 'a');
    // The record buffer still holds the refused record behind the 0x1A.
    const std::string filler(127, 'a');
    // With one refusal the retry writes record 1 and then the end record, 384 bytes in all. With
    // two, the retry fails as well and just the first 128 bytes remain.
    const RetryCase cases[] = {
        {"drive not ready once", FileStatus::not_ready, 1, a + "\x1A" + filler},
        {"media error once", FileStatus::media_error, 1, a + "\x1A" + filler},
        {"write protected once", FileStatus::write_protected, 1, a + "\x1A" + filler},
        {"refused at the retry too", FileStatus::not_ready, 2, a.substr(0, 128)},
    };
    for (const RetryCase& c : cases) {
        // Clears the file and the failure settings of the case before, so that each case starts
        // from an empty disk.
        session.files = {};
        session.files.failing_record = 1;
        session.files.write_status = c.status;
        session.files.failing_writes = c.failing_writes;
        FileChannel& channel = open();
        write(channel, a);
        EXPECT_THROW(write(channel, "b"), RuntimeError) << c.name;
        // The quiet close lets no error out, even in the last case, where the disk refuses again;
        // it still has to drop the channel and its handle.
        close_all_files_quietly(console);
        EXPECT_EQ(file_text(file()), c.expected) << c.name;
        EXPECT_TRUE(console.files.empty()) << c.name;
        EXPECT_EQ(session.files.open_handles, 0) << c.name;
    }
}

// The first close has already put the 0x1A behind the text when the disk refuses the record. The
// second must send that same record: 4 letters, one 0x1A and 123 zeros make 128.
TEST_F(FileFixture, ACloseRefusedByTheDiskAddsTheEndOfFileByteOnce) {
    session.files.failing_record = 0;
    session.files.write_status = FileStatus::not_ready;
    session.files.failing_writes = 1;
    FileChannel& channel = open();
    write(channel, "text");
    EXPECT_THROW(close_all_files(console), RuntimeError);
    close_all_files_quietly(console);
    EXPECT_EQ(file_text(file()), "text\x1A" + std::string(123, '\0'));
    EXPECT_EQ(session.files.open_handles, 0);
}

// A return sets the count to 0, and line feed, tab and 0x01 leave it unchanged. 256 letters bring
// it round to 0 again.
TEST_F(FileFixture, TheColumnCountsPrintableBytesSinceTheLastReturn) {
    FileChannel& channel = open();
    write(channel, std::string(70, 'x'));
    EXPECT_EQ(file_column(channel), 70);
    write(channel, "\r\n");
    EXPECT_EQ(file_column(channel), 0);
    write(channel, "\n\t\x01");
    EXPECT_EQ(file_column(channel), 0);
    // An 8-bit count.
    write(channel, std::string(256, 'y'));
    EXPECT_EQ(file_column(channel), 0);
    EXPECT_EQ(file_width(channel), 255);
}

// A full disk, unlike a drive that is not ready, ends the channel at once: the handle is closed
// and the first record stands under the name, with no 0x1A. The number stays taken but unusable
// until the close, which adds nothing to the file.
TEST_F(FileFixture, NoRoomForTheSecondRecordLeavesTheFirst) {
    session.files.failing_record = 1;
    FileChannel& channel = open();
    write(channel, std::string(256, 'a'));
    try {
        write(channel, "b");
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_DISK_FULL);
    }
    EXPECT_EQ(file().size(), 128u);
    EXPECT_EQ(session.files.open_handles, 0);
    // The failed channel is only released at the end.
    EXPECT_THROW(file_channel(console, 1), RuntimeError);
    close_all_files(console);
    EXPECT_TRUE(console.files.empty());
    EXPECT_EQ(file().size(), 128u);
}

// The failure comes before a channel is entered, so there is nothing to close afterwards. The
// refusal is reported as too many files.
TEST_F(FileFixture, ACreationThatIsRefusedLeavesNoChannel) {
    session.files.create_status = FileStatus::refused;
    try {
        open();
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_TOO_MANY_FILES);
    }
    EXPECT_TRUE(console.files.empty());
    EXPECT_EQ(session.files.open_handles, 0);
}

TEST_F(FileFixture, OutputToAFileNumberThatIsNotOpenIsRefused) {
    try {
        file_channel(console, 2);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ERROR_BAD_FILE_NUMBER);
        EXPECT_EQ(error_message(error.code()), "Bad file number");
    }
}

}  // namespace
}  // namespace acbus::testing
