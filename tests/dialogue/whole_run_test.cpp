// Whole runs on the scripted console: keys in, the exact screen lines and the
// report bytes out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

using Lines = std::vector<std::string>;

// Rows 1 to 22 of the screen with trailing blanks removed. The values follow from TOSC = 1000 / 16
// = 62.5: TCLCL is twice that, 125.0, and TLLYV is 62.5 - 70 = -7.5, so a negative time is shown
// with its sign. With no wait states nothing is added to any row.
const Lines PAGE_ONE_16_0 = {
    "These AC Timings are based on the 8XC196KC data",
    "sheet number 270741-002 except TWLWH=TOSC-20",
    "",
    "",
    "XTAL FREQ      16",
    "WAIT STATES     0",
    "TOSC           62.5 nS   XTAL Cycle Time",
    "TCLCL         125.0 nS   CLKOUT Cycle Time ( Equals One Wait State )",
    "TAVYV max      50.0 nS   Address Valid to READY Setup",
    "TLLYV max      -7.5 nS   ALE Low to READY Setup",
    "TCLYX max      32.5 nS   READY Hold After CLKOUT Low",
    "TLLYX min      47.5 nS   READY Hold After ALE Low",
    "TLLYX max      85.0 nS   READY Hold After ALE Low",
    "TAVGV max      50.0 nS   Address Valid To BUSWIDTH Setup",
    "TLLGV max       2.5 nS   ALE Low to BUSWIDTH Setup",
    "TAVDV max     132.5 nS   Address Valid To Input Data Valid",
    "TRLDV max      40.5 nS   RD# Active To Input Data Valid",
    "TCLDV max      12.5 nS   CLKOUT Low To Input Data Valid",
    "TRHDZ max      62.5 nS   End Of RD# To Input Data Float",
    "",  // one blank, removed with the trailing blanks
    "Press any key to continue...",
    "",
};

// The second page starts on a cleared screen and has no heading. Its 19 rows follow the 13 timing
// rows of the first page, which makes the 32 timing rows of the report.
const Lines PAGE_TWO_16_0 = {
    "TLHLH         250.0 nS   ALE Cycle Time",
    "TLHLL min      52.5 nS   ALE High Period",
    "TLHLL max      72.5 nS   ALE High Period",
    "TAVLL min      47.5 nS   Address Setup To ALE Falling Edge",
    "TLLAX min      22.5 nS   Address Hold After ALE Falling Edge",
    "TLLRL min      32.5 nS   ALE Falling Edge To RD# Falling Edge",
    "TRLRH min      57.5 nS   RD# Low Period",
    "TRHLH min      62.5 nS   RD# Rising Edge To ALE Rising Edge",
    "TRHLH max      87.5 nS   RD# Rising Edge To ALE Rising Edge",
    "TLLWL min      52.5 nS   ALE Falling Edge To WR# Falling Edge",
    "TQVWH min      39.5 nS   Data Stable To WR# Rising Edge",
    "TWLWH min      42.5 nS   WR# Low Period",
    "TWHQX min      37.5 nS   Data Hold After WR# Rising Edge",
    "TWHLH min      52.5 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHLH max      77.5 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHBX min      52.5 nS   BHE#,INST, After WR# Rising Edge",
    "TWHAX min      32.5 nS   AD8-15 HOLD After WR# Rising",
    "TRHBX min      52.5 nS   BHE#,INST, After RD# Rising Edge",
    "TRHAX min      32.5 nS   AD8-15 HOLD After RD# Rising",
};

// Five heading lines and the 32 timing rows of both pages in the same order. The value field ends
// in column 15 here and in column 19 on the screen, so the rows cannot be shared with the page
// tables. The blanks at the ends of heading lines are part of the file and must stay.
const Lines REPORT_16_0 = {
    "8XC196KC AC TIMINGS",
    " ",
    "XTAL FREQ  16   MHz",
    "WAIT STATES 0 ",
    " ",
    "TOSC       62.5 nS   XTAL Cycle Time",
    "TCLCL     125.0 nS   CLKOUT Cycle Time ( Equals One Wait State )",
    "TAVYV max  50.0 nS   Address Valid to READY Setup",
    "TLLYV max  -7.5 nS   ALE Low to READY Setup",
    "TCLYX max  32.5 nS   READY Hold After CLKOUT Low",
    "TLLYX min  47.5 nS   READY Hold After ALE Low",
    "TLLYX max  85.0 nS   READY Hold After ALE Low",
    "TAVGV max  50.0 nS   Address Valid To BUSWIDTH Setup",
    "TLLGV max   2.5 nS   ALE Low to BUSWIDTH Setup",
    "TAVDV max 132.5 nS   Address Valid To Input Data Valid",
    "TRLDV max  40.5 nS   RD# Active To Input Data Valid",
    "TCLDV max  12.5 nS   CLKOUT Low To Input Data Valid",
    "TRHDZ max  62.5 nS   End Of RD# To Input Data Float",
    "TLHLH     250.0 nS   ALE Cycle Time",
    "TLHLL min  52.5 nS   ALE High Period",
    "TLHLL max  72.5 nS   ALE High Period",
    "TAVLL min  47.5 nS   Address Setup To ALE Falling Edge",
    "TLLAX min  22.5 nS   Address Hold After ALE Falling Edge",
    "TLLRL min  32.5 nS   ALE Falling Edge To RD# Falling Edge",
    "TRLRH min  57.5 nS   RD# Low Period",
    "TRHLH min  62.5 nS   RD# Rising Edge To ALE Rising Edge",
    "TRHLH max  87.5 nS   RD# Rising Edge To ALE Rising Edge",
    "TLLWL min  52.5 nS   ALE Falling Edge To WR# Falling Edge",
    "TQVWH min  39.5 nS   Data Stable To WR# Rising Edge",
    "TWLWH min  42.5 nS   WR# Low Period",
    "TWHQX min  37.5 nS   Data Hold After WR# Rising Edge",
    "TWHLH min  52.5 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHLH max  77.5 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHBX min  52.5 nS   BHE#,INST, After WR# Rising Edge",
    "TWHAX min  32.5 nS   AD8-15 HOLD After WR# Rising",
    "TRHBX min  52.5 nS   BHE#,INST, After RD# Rising Edge",
    "TRHAX min  32.5 nS   AD8-15 HOLD After RD# Rising",
};

// TOSC is 1000 / 12 = 83.33. TCLCL shows 166.7 and not 2 × 83.3 = 166.6, because rows are worked
// out from the unrounded TOSC and rounded when shown. The wait state adds 2 × TOSC to the rows
// that depend on it: TAVDV is 3 × 83.33 - 55 = 195.0, and with 166.7 more it is 361.7.
const Lines PAGE_ONE_12_1 = {
    "These AC Timings are based on the 8XC196KC data",
    "sheet number 270741-002 except TWLWH=TOSC-20",
    "",
    "",
    "XTAL FREQ      12",
    "WAIT STATES     1",
    "TOSC           83.3 nS   XTAL Cycle Time",
    "TCLCL         166.7 nS   CLKOUT Cycle Time ( Equals One Wait State )",
    "TAVYV max      91.7 nS   Address Valid to READY Setup",
    "TLLYV max      13.3 nS   ALE Low to READY Setup",
    "TCLYX max      53.3 nS   READY Hold After CLKOUT Low",
    "TLLYX min      68.3 nS   READY Hold After ALE Low",
    "TLLYX max     126.7 nS   READY Hold After ALE Low",
    "TAVGV max      91.7 nS   Address Valid To BUSWIDTH Setup",
    "TLLGV max      23.3 nS   ALE Low to BUSWIDTH Setup",
    "TAVDV max     361.7 nS   Address Valid To Input Data Valid",
    "TRLDV max     228.0 nS   RD# Active To Input Data Valid",
    "TCLDV max      33.3 nS   CLKOUT Low To Input Data Valid",
    "TRHDZ max      83.3 nS   End Of RD# To Input Data Float",
    "",
    "Press any key to continue...",
    "",
};

const Lines PAGE_TWO_12_1 = {
    "TLHLH         500.0 nS   ALE Cycle Time",
    "TLHLL min      73.3 nS   ALE High Period",
    "TLHLL max      93.3 nS   ALE High Period",
    "TAVLL min      68.3 nS   Address Setup To ALE Falling Edge",
    "TLLAX min      43.3 nS   Address Hold After ALE Falling Edge",
    "TLLRL min      53.3 nS   ALE Falling Edge To RD# Falling Edge",
    "TRLRH min     245.0 nS   RD# Low Period",
    "TRHLH min      83.3 nS   RD# Rising Edge To ALE Rising Edge",
    "TRHLH max     108.3 nS   RD# Rising Edge To ALE Rising Edge",
    "TLLWL min      73.3 nS   ALE Falling Edge To WR# Falling Edge",
    "TQVWH min     227.0 nS   Data Stable To WR# Rising Edge",
    "TWLWH min     230.0 nS   WR# Low Period",
    "TWHQX min      58.3 nS   Data Hold After WR# Rising Edge",
    "TWHLH min      73.3 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHLH max      98.3 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHBX min      73.3 nS   BHE#,INST, After WR# Rising Edge",
    "TWHAX min      53.3 nS   AD8-15 HOLD After WR# Rising",
    "TRHBX min      73.3 nS   BHE#,INST, After RD# Rising Edge",
    "TRHAX min      53.3 nS   AD8-15 HOLD After RD# Rising",
};

// The same values as on the two pages for this run, in the narrower layout of the report. A change
// to a timing has to be made in the page table and here.
const Lines REPORT_12_1 = {
    "8XC196KC AC TIMINGS",
    " ",
    "XTAL FREQ  12   MHz",
    "WAIT STATES 1 ",
    " ",
    "TOSC       83.3 nS   XTAL Cycle Time",
    "TCLCL     166.7 nS   CLKOUT Cycle Time ( Equals One Wait State )",
    "TAVYV max  91.7 nS   Address Valid to READY Setup",
    "TLLYV max  13.3 nS   ALE Low to READY Setup",
    "TCLYX max  53.3 nS   READY Hold After CLKOUT Low",
    "TLLYX min  68.3 nS   READY Hold After ALE Low",
    "TLLYX max 126.7 nS   READY Hold After ALE Low",
    "TAVGV max  91.7 nS   Address Valid To BUSWIDTH Setup",
    "TLLGV max  23.3 nS   ALE Low to BUSWIDTH Setup",
    "TAVDV max 361.7 nS   Address Valid To Input Data Valid",
    "TRLDV max 228.0 nS   RD# Active To Input Data Valid",
    "TCLDV max  33.3 nS   CLKOUT Low To Input Data Valid",
    "TRHDZ max  83.3 nS   End Of RD# To Input Data Float",
    "TLHLH     500.0 nS   ALE Cycle Time",
    "TLHLL min  73.3 nS   ALE High Period",
    "TLHLL max  93.3 nS   ALE High Period",
    "TAVLL min  68.3 nS   Address Setup To ALE Falling Edge",
    "TLLAX min  43.3 nS   Address Hold After ALE Falling Edge",
    "TLLRL min  53.3 nS   ALE Falling Edge To RD# Falling Edge",
    "TRLRH min 245.0 nS   RD# Low Period",
    "TRHLH min  83.3 nS   RD# Rising Edge To ALE Rising Edge",
    "TRHLH max 108.3 nS   RD# Rising Edge To ALE Rising Edge",
    "TLLWL min  73.3 nS   ALE Falling Edge To WR# Falling Edge",
    "TQVWH min 227.0 nS   Data Stable To WR# Rising Edge",
    "TWLWH min 230.0 nS   WR# Low Period",
    "TWHQX min  58.3 nS   Data Hold After WR# Rising Edge",
    "TWHLH min  73.3 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHLH max  98.3 nS   WR# Rising Edge To ALE Rising Edge",
    "TWHBX min  73.3 nS   BHE#,INST, After WR# Rising Edge",
    "TWHAX min  53.3 nS   AD8-15 HOLD After WR# Rising",
    "TRHBX min  73.3 nS   BHE#,INST, After RD# Rising Edge",
    "TRHAX min  53.3 nS   AD8-15 HOLD After RD# Rising",
};

// Puts the end after every line, the last one included, as both the transcript and the report have
// it. The string_view is turned into a string because the two cannot be added directly.
std::string joined(const Lines& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

// The reference points into run, so run must outlive it. A run that wrote no report makes at()
// throw, which fails the test.
const std::vector<std::uint8_t>& report_of(const RunResult& run) {
    return run.session.files.files.at("ACBUSREP");
}

TEST(WholeRun, SixteenMegahertzNoWaitStatesShowsBothPages) {
    const RunResult run = run_program(typed("16\r0\r") + typed(" "));
    EXPECT_EQ(run.status, 0);

    // The last key wait is the one between the pages, after those of the two entries, so its
    // snapshot holds the finished first page. The second page is followed by no key wait and is
    // read from the final screen.
    const ScreenState& page_one = run.session.key_waits.back();
    EXPECT_EQ(screen_lines(page_one, 1, 22), PAGE_ONE_16_0);
    EXPECT_EQ(screen_lines(page_one, 23, 25), Lines(3, ""));
    // screen_lines drops trailing blanks, so the blank in row 20 has to be read from its cell.
    EXPECT_EQ(page_one.at(20, 1).character, ' ');
    EXPECT_EQ(page_one.cursor_row, 23);
    EXPECT_EQ(page_one.cursor_col, 1);
    EXPECT_FALSE(page_one.cursor_visible);

    const ScreenState& page_two = *run.session.final_screen;
    EXPECT_EQ(screen_lines(page_two, 1, 19), PAGE_TWO_16_0);
    EXPECT_EQ(screen_lines(page_two, 20, 25), Lines(6, ""));
    // The last row is 19, so the run ends with one blank row between the page and the cursor.
    EXPECT_EQ(page_two.cursor_row, 21);
    EXPECT_EQ(page_two.cursor_col, 1);
    EXPECT_TRUE(page_two.cursor_visible);

    // A clear writes up to the last line that holds more than blanks.
    const Lines written(PAGE_ONE_16_0.begin(), PAGE_ONE_16_0.end() - 1);
    // The first page enters the transcript when it is cleared, which adds the form feed and a line
    // end. The empty last line of the table is left out on that account, while the blank row 20
    // stays, since the key message follows it.
    EXPECT_EQ(run.session.transcript, joined(written, "\n") + "\f\n" + joined(PAGE_TWO_16_0, "\n"));
}

// The 37 lines with CR LF take 1691 bytes; 0x1A follows, and the fourteenth
// record is filled over the one before: what follows the end of the text is
// what the record buffer held from that record.
void expect_report(const RunResult& run, const Lines& lines) {
    const std::vector<std::uint8_t>& report = report_of(run);
    const std::string text = joined(lines, "\r\n");
    // Checks the expected table itself: the fixed offsets below hold for a text of just this
    // length. Both must stop the test, because a shorter report would be read past its end.
    ASSERT_EQ(text.size(), 1691u);
    ASSERT_EQ(report.size(), 1792u);
    EXPECT_EQ(file_text(report).substr(0, 1691), text);
    EXPECT_EQ(report[1691], 0x1A);
    // Record 12 is bytes 1536 to 1663. The text puts 1691 - 1664 = 27 bytes into record 13 and the
    // end-of-file byte takes position 27, so positions 28 to 127 still hold what record 12 had
    // there: 100 bytes, from 1692 to 1791.
    const std::string previous_record = text.substr(1536, 128);
    EXPECT_EQ(file_text(report).substr(1692), previous_record.substr(28));
    EXPECT_EQ(run.session.files.open_handles, 0);
}

TEST(WholeRun, SixteenMegahertzNoWaitStatesWritesTheReportByteForByte) {
    expect_report(run_program(typed("16\r0\r ")), REPORT_16_0);
}

// TOSC is the Single nearest to 1000/12, and the six rows with the wait flag
// each round a tie to even.
TEST(WholeRun, TwelveMegahertzOneWaitStateRoundsEveryStep) {
    // Enter ends the key wait between the pages here, where the other runs use a blank.
    const RunResult run = run_program(typed("12\r1\r\r"));
    EXPECT_EQ(run.status, 0);

    const ScreenState& page_one = run.session.key_waits.back();
    EXPECT_EQ(screen_lines(page_one, 1, 22), PAGE_ONE_12_1);
    EXPECT_EQ(screen_lines(page_one, 23, 25), Lines(3, ""));
    EXPECT_EQ(page_one.cursor_row, 23);
    EXPECT_EQ(page_one.cursor_col, 1);

    const ScreenState& page_two = *run.session.final_screen;
    EXPECT_EQ(screen_lines(page_two, 1, 19), PAGE_TWO_12_1);
    EXPECT_EQ(screen_lines(page_two, 20, 25), Lines(6, ""));
    EXPECT_EQ(page_two.cursor_row, 21);
    EXPECT_EQ(page_two.cursor_col, 1);

    expect_report(run, REPORT_12_1);
}

// Insert mode outlives an entry, but Enter switches it off, so the second
// entry starts with the normal cursor; the key wait between the pages shows
// none.
TEST(WholeRun, AnEntryEndedInInsertModeLeavesTheNextOneInOverwrite) {
    // Ins comes after the 16 and changes no character, so the page and the report must equal those
    // of the plain 16 and 0 run.
    const RunResult run = run_program(typed("16") + keys({KEY_INS}) + typed("\r0\r "));
    // One letter for each key awaited: 1, 6 and Ins with the normal cursor, Enter with the insert
    // block, then 0 and Enter with the normal cursor again, and the hidden cursor between the
    // pages.
    EXPECT_EQ(cursor_shapes(run.session.key_waits),
              "nnni"
              "nn"
              "-");
    EXPECT_EQ(screen_lines(run.session.key_waits.back(), 1, 22), PAGE_ONE_16_0);
    expect_report(run, REPORT_16_0);
}

TEST(WholeRun, FreeFormatEntriesInTheReportHeading) {
    struct Case {
        const char* keys;
        const char* heading;
    };
    // A number is printed with a place for its sign in front and a blank after it: 12.5 leaves
    // that place blank and -16 puts the minus there. A fraction below 1 has no leading zero, so .5
    // stays .5. A negative frequency and a fractional count are accepted and run to the end.
    for (const Case& c : {
             Case{"12.5\r0\r ", "XTAL FREQ  12.5   MHz\r\nWAIT STATES 0 \r\n"},
             Case{"-16\r.5\r ", "XTAL FREQ -16   MHz\r\nWAIT STATES .5 \r\n"},
         }) {
        // The temporary run lives until the end of this statement, long enough for file_text to
        // read the report inside it.
        const std::string report = file_text(report_of(run_program(typed(c.keys))));
        // Skips the title line of 19 + 2 bytes and the blank line of 1 + 2 bytes, 24 in all.
        EXPECT_EQ(report.substr(24, std::string(c.heading).size()), c.heading) << c.keys;
    }
}

// TOSC is 1000 / 1 = 1000.0, six characters for a field of five. The number is printed in full
// behind a percent sign, which takes seven places, so the rest of the row moves two columns to the
// right.
TEST(WholeRun, AValueTooWideForItsFieldMovesTheDescription) {
    const RunResult run = run_program(typed("1\r0\r "));
    EXPECT_EQ(screen_line(run.session.key_waits.back(), 7),
              "TOSC          %1000.0 nS   XTAL Cycle Time");
    EXPECT_NE(file_text(report_of(run)).find("\r\nTOSC      %1000.0 nS   XTAL Cycle Time\r\n"),
              std::string::npos);
}

// The refused entry and its message take two more lines. The cursor would end in row 25 instead of
// 23, but the screen scrolls by one line and leaves it in row 24, with the key message in row 22
// instead of 21. The transcript keeps the header line that scrolled off: 47 characters and the
// line end.
TEST(WholeRun, OneRefusedEntryScrollsTheFirstHeaderLineOff) {
    const RunResult run = run_program(typed("16MHZ\r16\r0\r "));
    const ScreenState& page_one = run.session.key_waits.back();
    EXPECT_EQ(screen_line(page_one, 1), "sheet number 270741-002 except TWLWH=TOSC-20");
    EXPECT_EQ(screen_lines(page_one, 4, 7), (Lines{"XTAL FREQ      16MHZ", "?Redo from start",
                                                   "XTAL FREQ      16", "WAIT STATES     0"}));
    EXPECT_EQ(screen_line(page_one, 22), "Press any key to continue...");
    EXPECT_EQ(page_one.cursor_row, 24);
    EXPECT_EQ(run.session.transcript.substr(0, 48),
              "These AC Timings are based on the 8XC196KC data\n");
}

// 1E40 is beyond a Single, and the overflow in an entry is answered with a new prompt, not with
// the end of the run. It takes three more lines, so the top of the page scrolls off and the order
// is checked in the transcript.
TEST(WholeRun, AnOverflowingEntryIsAskedForAgain) {
    const RunResult run = run_program(typed("1E40\r16\r0\r "));
    EXPECT_EQ(run.status, 0);
    const std::string start =
        joined(Lines(PAGE_ONE_16_0.begin(), PAGE_ONE_16_0.begin() + 4), "\n") +
        "XTAL FREQ      1E40\nOverflow\n?Redo from start\n"
        "XTAL FREQ      16\nWAIT STATES     0\n";
    EXPECT_EQ(run.session.transcript.substr(0, start.size()), start);
}

// The same break inside an entry ends the run with status 3; here it just brings up the second
// page, and the run ends normally.
TEST(WholeRun, ABreakDuringTheKeyWaitCountsAsAKey) {
    const RunResult run = run_program(typed("16\r0\r") + std::vector{break_request()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(screen_lines(*run.session.final_screen, 1, 19), PAGE_TWO_16_0);
}

// An entry refuses F1 with the alarm. The key wait takes it like any other key, so no alarm may
// sound.
TEST(WholeRun, AnExtendedKeyEndsTheKeyWait) {
    const RunResult run = run_program(typed("16\r0\r") + keys({KEY_F1}));
    EXPECT_EQ(screen_lines(*run.session.final_screen, 1, 19), PAGE_TWO_16_0);
    EXPECT_EQ(run.session.alarms, 0);
}

}  // namespace
}  // namespace acbus::testing
