// How a run ends after a run-time error or a break: the exact lines, the
// fault site, the exit status and what the report file holds.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

using Lines = std::vector<std::string>;

// Each case types two whole entries. The six expected lines are rows 5 to 10: the two prompts, a
// blank line, the message and two blank lines, the last of them holding the cursor.
struct ErrorCase {
    const char* name;
    const char* keys;
    Lines lines_from_5;  // the screen from the first prompt on
};

// Both entries are taken before the calculation starts, so the message stands below both prompts
// even when the frequency causes the fault. An empty entry counts as 0. TOSC is 1000 / frequency:
// for 1E-36 that is 1E39, past the largest Single of about 1.7E38, and it is reported at the same
// address as the division by zero. 1E38 still fits a Single, so that wait-state count is accepted
// as an entry and overflows in a later step with its own address.
TEST(RunEnd, ACalculationErrorEndsTheRunBelowThePrompts) {
    for (const ErrorCase& c : {
             ErrorCase{"frequency 0",
                       "0\r0\r",
                       {"XTAL FREQ      0", "WAIT STATES     0", "",
                        "Division by zero at address 1F6A:0212", "", ""}},
             ErrorCase{
                 "empty frequency",
                 "\r\r",
                 {"XTAL FREQ", "WAIT STATES", "", "Division by zero at address 1F6A:0212", "", ""}},
             ErrorCase{"TOSC beyond the range",
                       "1E-36\r0\r",
                       {"XTAL FREQ      1E-36", "WAIT STATES     0", "",
                        "Overflow at address 1F6A:0212", "", ""}},
             ErrorCase{"huge wait-state count",
                       "16\r1E38\r",
                       {"XTAL FREQ      16", "WAIT STATES     1E38", "",
                        "Overflow at address 1F6A:0307", "", ""}},
         }) {
        const RunResult run = run_program(typed(c.keys));
        EXPECT_EQ(run.status, 3) << c.name;
        const ScreenState& screen = *run.session.final_screen;
        EXPECT_EQ(screen_lines(screen, 5, 10), c.lines_from_5) << c.name;
        EXPECT_EQ(screen.cursor_row, 10) << c.name;
        EXPECT_EQ(screen.cursor_col, 1) << c.name;
        // The calculation comes before the report is created, so the memory disk must stay without
        // a file.
        EXPECT_TRUE(run.session.files.files.empty()) << c.name;
    }
}

TEST(RunEnd, CtrlCInAnEntryBreaksTheRunOff) {
    // The second script runs out of keys after the 1, and the scripted console must then act as
    // Ctrl-C does, so one set of expectations serves both.
    for (const auto& script : {typed("1") + keys({KEY_CTRL_C}), typed("1")}) {
        const RunResult run = run_program(script);
        EXPECT_EQ(run.status, 3);
        const ScreenState& screen = *run.session.final_screen;
        // Unlike a calculation error, a break puts its line directly under the entry, with no
        // blank line between.
        EXPECT_EQ(screen_lines(screen, 5, 7), (Lines{"XTAL FREQ      1", "*Break*", ""}));
        EXPECT_EQ(screen.cursor_row, 7);
        EXPECT_TRUE(run.session.files.files.empty());
    }
}

struct FileFailureCase {
    const char* name;
    MemoryFiles files;
    const char* message;
    std::size_t file_size;  // of ACBUSREP; npos for no file
};

MemoryFiles failing_create(FileStatus status) {
    MemoryFiles files;
    files.create_status = status;
    return files;
}

// Records count from 0: record 1 is the second one, bytes 128 to 255, and refusing it leaves the
// 128 bytes before it on the disk.
MemoryFiles failing_record(std::uint32_t record, FileStatus status) {
    MemoryFiles files;
    files.failing_record = record;
    files.write_status = status;
    return files;
}

// A full record of 128 bytes goes out when the next byte arrives: record n with byte (n + 1) × 128
// + 1, so record 1 with byte 257. The address therefore names the print step that pushed the
// record out, a value field or a description, and not the row the record holds. A change in the
// length of an earlier report line can move a failure to another address.
TEST(RunEnd, AFileFailureEndsTheRunBelowTheSecondPage) {
    constexpr std::size_t NO_FILE = std::string::npos;
    for (const FileFailureCase& c : {
             FileFailureCase{"creation refused", failing_create(FileStatus::refused),
                             "Too many files at address 1F6A:06B4", NO_FILE},
             FileFailureCase{"read-only file system", failing_create(FileStatus::write_protected),
                             "Disk Write Protect at address 1F6A:06B4", NO_FILE},
             FileFailureCase{"no free inode", failing_create(FileStatus::no_room),
                             "Disk full at address 1F6A:06B4", NO_FILE},
             // The second record is written when the 257th byte, in the
             // description of the fourth row, arrives.
             FileFailureCase{"no room for the second record",
                             failing_record(1, FileStatus::no_room),
                             "Disk full at address 1F6A:07E1", 128},
             FileFailureCase{"no room for the last record", failing_record(13, FileStatus::no_room),
                             "Disk full at address 1F6A:0812", 13 * 128},
             // Record 7 goes out with byte 1025, in the value field of the 20th row.
             FileFailureCase{"drive not ready", failing_record(7, FileStatus::not_ready),
                             "Disk not Ready at address 1F6A:07C3", 7 * 128},
             FileFailureCase{"media error", failing_record(0, FileStatus::media_error),
                             "Disk Media Error at address 1F6A:07E1", NO_FILE},
         }) {
        // The blank after the two entries answers the key wait between the pages, so the run goes
        // on to the second page and the report.
        const RunResult run = run_program(typed("16\r0\r "), c.files);
        EXPECT_EQ(run.status, 3) << c.name;
        const ScreenState& screen = *run.session.final_screen;
        EXPECT_EQ(screen_line(screen, 19), "TRHAX min      32.5 nS   AD8-15 HOLD After RD# Rising")
            << c.name;
        EXPECT_EQ(screen_lines(screen, 20, 22), (Lines{"", c.message, ""})) << c.name;
        EXPECT_EQ(screen.cursor_row, 23) << c.name;
        const auto& files = run.session.files.files;
        const auto report = files.find("ACBUSREP");
        if (c.file_size == NO_FILE) {
            // A file that was created but never got a record may be absent or empty; either
            // passes.
            EXPECT_TRUE(report == files.end() || report->second.empty()) << c.name;
        } else {
            // This has to stop the test when the file is absent, since the next check dereferences
            // the iterator.
            ASSERT_NE(report, files.end()) << c.name;
            // The refusal lasts here, so the size counts the records before the failing one: 7 ×
            // 128 = 896 for record 7.
            EXPECT_EQ(report->second.size(), c.file_size) << c.name;
        }
        EXPECT_EQ(run.session.files.open_handles, 0) << c.name;
    }
}

// Takes the files by value, so an old report can be combined with a failure already set. Its 256
// bytes of 'o' cannot be mistaken for report text.
MemoryFiles with_old_report(MemoryFiles files) {
    files.files["ACBUSREP"] = std::vector<std::uint8_t>(256, 'o');
    return files;
}

// The first two runs end before the report is created, the next two while it is created, and the
// last two at record 0, after a creation that succeeded. Those last two show that creating the
// report must not empty the previous one.
TEST(RunEnd, ARunThatWritesNoRecordLeavesThePreviousReport) {
    for (const auto& [name, script, files] : {
             std::tuple{"frequency 0", typed("0\r0\r"), with_old_report({})},
             std::tuple{"a break in the entry", typed("1") + keys({KEY_CTRL_C}),
                        with_old_report({})},
             std::tuple{"creation refused", typed("16\r0\r "),
                        with_old_report(failing_create(FileStatus::refused))},
             std::tuple{"write-protected disk", typed("16\r0\r "),
                        with_old_report(failing_create(FileStatus::write_protected))},
             std::tuple{"no room for the first record", typed("16\r0\r "),
                        with_old_report(failing_record(0, FileStatus::no_room))},
             std::tuple{"media error on the first record", typed("16\r0\r "),
                        with_old_report(failing_record(0, FileStatus::media_error))},
         }) {
        const RunResult run = run_program(script, files);
        EXPECT_EQ(run.status, 3) << name;
        EXPECT_EQ(run.session.files.files.at("ACBUSREP"), std::vector<std::uint8_t>(256, 'o'))
            << name;
        EXPECT_EQ(run.session.files.open_handles, 0) << name;
    }
}

// The close puts the new report in place; when that fails the previous report
// stays whole, and the run ends at the close's fault site.
TEST(RunEnd, AReplacementThatFailsAtTheCloseKeepsThePreviousReport) {
    struct Case {
        FileStatus status;
        const char* message;
    };
    for (const Case& c : {
             Case{FileStatus::no_room, "Disk full at address 1F6A:0812"},
             Case{FileStatus::write_protected, "Disk Write Protect at address 1F6A:0812"},
             Case{FileStatus::not_ready, "Disk not Ready at address 1F6A:0812"},
             Case{FileStatus::media_error, "Disk Media Error at address 1F6A:0812"},
             Case{FileStatus::refused, "Too many files at address 1F6A:0812"},
         }) {
        MemoryFiles files = with_old_report({});
        // Creation and record writes succeed in these runs, so each status first shows at the
        // close, and the address is the same in every case.
        files.commit_status = c.status;
        const RunResult run = run_program(typed("16\r0\r "), files);
        EXPECT_EQ(run.status, 3) << c.message;
        EXPECT_EQ(screen_lines(*run.session.final_screen, 20, 22), (Lines{"", c.message, ""}));
        EXPECT_EQ(run.session.final_screen->cursor_row, 23) << c.message;
        EXPECT_EQ(run.session.files.files.at("ACBUSREP"), std::vector<std::uint8_t>(256, 'o'))
            << c.message;
        EXPECT_EQ(run.session.files.open_handles, 0) << c.message;
    }
}

// A record that the disk refuses once is written whole by the closing at the
// end of the run, the end-of-file byte after it: the report is the one a run
// without the failure writes, up to that record.
TEST(RunEnd, ARecordRefusedOnceIsWrittenWholeAtTheEnd) {
    const RunResult clean = run_program(typed("16\r0\r "));
    // This refers into clean, which must therefore live as long as whole is used.
    const std::vector<std::uint8_t>& whole = clean.session.files.files.at("ACBUSREP");
    ASSERT_EQ(whole.size(), 1792u);
    struct Case {
        std::uint32_t record;
        FileStatus status;
        const char* message;
    };
    for (const Case& c : {
             Case{0, FileStatus::media_error, "Disk Media Error at address 1F6A:07E1"},
             Case{7, FileStatus::not_ready, "Disk not Ready at address 1F6A:07C3"},
             // The last record, with the end-of-file byte, goes out at the close.
             Case{13, FileStatus::not_ready, "Disk not Ready at address 1F6A:0812"},
             Case{13, FileStatus::write_protected, "Disk Write Protect at address 1F6A:0812"},
         }) {
        MemoryFiles files = with_old_report(failing_record(c.record, c.status));
        // One refusal and then success: the retry at the end of the run gets through, so the old
        // report is replaced here, although the run still ends with status 3.
        files.failing_writes = 1;
        const RunResult run = run_program(typed("16\r0\r "), files);
        EXPECT_EQ(run.status, 3) << c.message;
        EXPECT_EQ(screen_lines(*run.session.final_screen, 20, 22), (Lines{"", c.message, ""}));
        // Counts the refused record as kept: record 7 gives 8 × 128 = 1024 bytes. Record 13 gives
        // 1792, the whole report, which already has its end-of-file byte, so nothing is added
        // below.
        const std::size_t kept = (c.record + 1) * std::size_t{FILE_RECORD_SIZE};
        std::vector<std::uint8_t> expected(whole.begin(), whole.begin() + kept);
        if (kept < whole.size()) {
            // The record buffer still holds the record before the end-of-file byte.
            expected.push_back(0x1A);
            // The end-of-file byte takes the first place in the buffer, so the other 127 bytes are
            // those of the last record from its second byte on. For record 0 they are bytes 1 to
            // 127, and the file has 128 + 1 + 127 = 256 bytes.
            expected.insert(expected.end(), whole.begin() + kept - 127, whole.begin() + kept);
        }
        EXPECT_EQ(run.session.files.files.at("ACBUSREP"), expected) << c.message;
        EXPECT_EQ(run.session.files.open_handles, 0) << c.message;
    }
}

}  // namespace
}  // namespace acbus::testing
