// Runs without the dialogue, in the process: the arguments in, the exact
// standard output, standard error, exit status and report file out.

#include "batch/batch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/command_lines.h"
#include "support/scripted_console.h"
#include "timings/report_file.h"

namespace acbus::testing {
namespace {

using Lines = std::vector<std::string>;

struct BatchRun {
    int status = -1;
    std::string out;
    std::string err;
    int hosts_made = 0;
    MemoryFiles files;
};

BatchRun run_batch(std::vector<std::string_view> arguments, MemoryFiles files = {}) {
    BatchRun run;
    ScriptedSession session;
    session.files = std::move(files);
    std::ostringstream out, err;
    run.status = run_without_dialogue(
        read_command_line(arguments),
        [&] {
            ++run.hosts_made;
            return scripted_host(session);
        },
        out, err);
    run.out = out.str();
    run.err = err.str();
    run.files = std::move(session.files);
    return run;
}

Lines lines_of(const std::string& text, std::string_view end = "\n") {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(end, start)) != std::string::npos;
         start = found + end.size())
        lines.push_back(text.substr(start, found - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

const Lines TABLE_12_16_20 = {
    "XTAL FREQ        12 MHz     16 MHz     20 MHz", "WAIT STATES       0          0          0",
    "TOSC           83.3 nS    62.5 nS    50.0 nS",  "TCLCL         166.7 nS   125.0 nS   100.0 nS",
    "TAVYV max      91.7 nS    50.0 nS    25.0 nS",  "TLLYV max      13.3 nS    -7.5 nS   -20.0 nS",
    "TCLYX max      53.3 nS    32.5 nS    20.0 nS",  "TLLYX min      68.3 nS    47.5 nS    35.0 nS",
    "TLLYX max     126.7 nS    85.0 nS    60.0 nS",  "TAVGV max      91.7 nS    50.0 nS    25.0 nS",
    "TLLGV max      23.3 nS     2.5 nS   -10.0 nS",  "TAVDV max     195.0 nS   132.5 nS    95.0 nS",
    "TRLDV max      61.3 nS    40.5 nS    28.0 nS",  "TCLDV max      33.3 nS    12.5 nS     0.0 nS",
    "TRHDZ max      83.3 nS    62.5 nS    50.0 nS",  "TLHLH         333.3 nS   250.0 nS   200.0 nS",
    "TLHLL min      73.3 nS    52.5 nS    40.0 nS",  "TLHLL max      93.3 nS    72.5 nS    60.0 nS",
    "TAVLL min      68.3 nS    47.5 nS    35.0 nS",  "TLLAX min      43.3 nS    22.5 nS    10.0 nS",
    "TLLRL min      53.3 nS    32.5 nS    20.0 nS",  "TRLRH min      78.3 nS    57.5 nS    45.0 nS",
    "TRHLH min      83.3 nS    62.5 nS    50.0 nS",  "TRHLH max     108.3 nS    87.5 nS    75.0 nS",
    "TLLWL min      73.3 nS    52.5 nS    40.0 nS",  "TQVWH min      60.3 nS    39.5 nS    27.0 nS",
    "TWLWH min      63.3 nS    42.5 nS    30.0 nS",  "TWHQX min      58.3 nS    37.5 nS    25.0 nS",
    "TWHLH min      73.3 nS    52.5 nS    40.0 nS",  "TWHLH max      98.3 nS    77.5 nS    65.0 nS",
    "TWHBX min      73.3 nS    52.5 nS    40.0 nS",  "TWHAX min      53.3 nS    32.5 nS    20.0 nS",
    "TRHBX min      73.3 nS    52.5 nS    40.0 nS",  "TRHAX min      53.3 nS    32.5 nS    20.0 nS",
};

TEST(Batch, SeveralCrystalsMakeATableWithAColumnEach) {
    const BatchRun run = run_batch({"-x", "12,16,20", "-w", "0"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines_of(run.out), TABLE_12_16_20);
    // Four combinations still fit an 80-column terminal.
    for (const std::string& line : lines_of(run_batch({"-x", "1,12", "-w", "0-1"}).out))
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(Batch, ATableColumnWidensForAWideValue) {
    const Lines lines = lines_of(run_batch({"-x", "1,1E-4,12345678", "-w", "3"}).out);
    EXPECT_EQ(lines[0], "XTAL FREQ            1 MHz       .0001 MHz  1.234568E+07 MHz");
    EXPECT_EQ(lines[1], "WAIT STATES          3               3                 3");
    EXPECT_EQ(lines[2], "TOSC           %1000.0 nS   % 10.0E+06 nS            0.0 nS");
    EXPECT_EQ(lines[5], "TLLYV max        930.0 nS   %9999930.0 nS          -70.0 nS");
}

// "1.5E-09" is two characters wider than a value's field: every column, the
// crystals and the values too, widens to seven.
TEST(Batch, ATableColumnWidensForAWideWaitStateCount) {
    const Lines lines = lines_of(run_batch({"-x", "16,20", "-w", "1.5E-9"}).out);
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "XTAL FREQ          16 MHz       20 MHz");
    EXPECT_EQ(lines[1], "WAIT STATES   1.5E-09      1.5E-09");
    EXPECT_EQ(lines[2], "TOSC             62.5 nS      50.0 nS");
    EXPECT_EQ(lines[33], "TRHAX min        32.5 nS      20.0 nS");
}

TEST(Batch, CsvHasAHeaderAndOneRowPerParameterAndCombination) {
    const BatchRun run = run_batch({"-x", "16", "-w", "0-3", "--format", "csv"});
    EXPECT_EQ(run.status, 0);
    const Lines lines = lines_of(run.out, "\r\n");
    ASSERT_EQ(lines.size(), 1u + 4 * 32);
    EXPECT_EQ(lines[0], "xtal_mhz,wait_states,parameter,bound,ns,description,exact_ns");
    EXPECT_EQ(lines[1], "16,0,TOSC,,62.5,XTAL Cycle Time,62.5");
    EXPECT_EQ(lines[2], "16,0,TCLCL,,125.0,CLKOUT Cycle Time ( Equals One Wait State ),125");
    EXPECT_EQ(lines[4], "16,0,TLLYV,max,-7.5,ALE Low to READY Setup,-7.5");
    EXPECT_EQ(lines[6], "16,0,TLLYX,min,47.5,READY Hold After ALE Low,47.5");
    EXPECT_EQ(lines[29], "16,0,TWHBX,min,52.5,\"BHE#,INST, After WR# Rising Edge\",52.5");
    EXPECT_EQ(lines[33], "16,1,TOSC,,62.5,XTAL Cycle Time,62.5");
    EXPECT_EQ(lines[32 * 3 + 10], "16,3,TAVDV,max,507.5,Address Valid To Input Data Valid,507.5");
    EXPECT_EQ(lines[32 * 3 + 14], "16,3,TLHLH,,625.0,ALE Cycle Time,625");
}

TEST(Batch, CsvAndJsonWriteTheEntriesAsTheReportFileDoes) {
    const Lines csv =
        lines_of(run_batch({"-x", ".5,-16,1E7", "-w", "-.5", "--format=csv"}).out, "\r\n");
    EXPECT_EQ(csv[1], ".5,-.5,TOSC,,%2000.0,XTAL Cycle Time,2000");
    EXPECT_EQ(csv[33], "-16,-.5,TOSC,,-62.5,XTAL Cycle Time,-62.5");
    EXPECT_EQ(csv[65], "1E+07,-.5,TOSC,,0.0,XTAL Cycle Time,1e-04");
    EXPECT_EQ(csv[64 + 4], "1E+07,-.5,TLLYV,max,-70.0,ALE Low to READY Setup,-69.9999");

    const Lines json = lines_of(run_batch({"-x", ".5,-16,1E7", "-w", "-.5", "--format=json"}).out);
    ASSERT_EQ(json.size(), 2u + 3 * 32);
    EXPECT_EQ(json[0], "[");
    EXPECT_EQ(
        json[1],
        "  {\"xtal_mhz\": 0.5, \"wait_states\": -0.5, \"parameter\": \"TOSC\", \"bound\": "
        "\"\", \"ns\": \"%2000.0\", \"description\": \"XTAL Cycle Time\", \"exact_ns\": 2000},");
    EXPECT_EQ(json[33 + 3],
              "  {\"xtal_mhz\": -16, \"wait_states\": -0.5, \"parameter\": \"TLLYV\", \"bound\": "
              "\"max\", \"ns\": \"%-132.5\", \"description\": \"ALE Low to READY Setup\", "
              "\"exact_ns\": -132.5},");
    EXPECT_EQ(json[96],
              "  {\"xtal_mhz\": 1E+07, \"wait_states\": -0.5, \"parameter\": \"TRHAX\", \"bound\": "
              "\"min\", \"ns\": -30.0, \"description\": \"AD8-15 HOLD After RD# Rising\", "
              "\"exact_ns\": -29.9999}");
    EXPECT_EQ(json[97], "]");
}

TEST(Batch, OneCombinationIsTheReportFileAsText) {
    const BatchRun run = run_batch({"-x", "16", "-w", "0"});
    EXPECT_EQ(run.status, 0);
    const RunResult dialogue = run_program(typed("16\r0\r "));
    const std::string file = file_text(dialogue.session.files.files.at("ACBUSREP"));
    const Lines report = lines_of(file.substr(0, file.find('\x1A')), "\r\n");
    ASSERT_EQ(report.size(), 37u);
    EXPECT_EQ(lines_of(run.out), report);
    // Nothing is written to the report file without --report.
    EXPECT_EQ(run.hosts_made, 0);

    const Lines two = lines_of(run_batch({"-x", "16", "-w", "0,0", "--format", "report"}).out);
    ASSERT_EQ(two.size(), 74u);
    EXPECT_EQ(Lines(two.begin() + 37, two.end()), report);
}

TEST(Batch, TheReportOptionWritesTheFileAsTheDialogueDoes) {
    for (const char* entries : {"16\r0\r ", "12\r1\r ", "1\r0\r "}) {
        const std::string text(entries);
        const std::string xtal = text.substr(0, text.find('\r'));
        const std::string wait = text.substr(xtal.size() + 1, text.rfind('\r') - xtal.size() - 1);
        const BatchRun run = run_batch({"-x", xtal, "-w", wait, "--report", "--format", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.hosts_made, 1);
        EXPECT_EQ(run.files.files.at("ACBUSREP"),
                  run_program(typed(entries)).session.files.files.at("ACBUSREP"))
            << xtal << " " << wait;
        EXPECT_EQ(run.files.open_handles, 0);
        EXPECT_TRUE(run.out.starts_with("xtal_mhz,"));
    }
}

TEST(Batch, AReportFileFailureIsReportedWithNothingOnStandardOutput) {
    MemoryFiles full_disk;
    full_disk.failing_record = 1;
    const BatchRun run = run_batch({"-x", "16", "-w", "0", "--report"}, full_disk);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "acbus: ACBUSREP: Disk full\n");
    EXPECT_EQ(run.files.files.at("ACBUSREP").size(), 128u);
    EXPECT_EQ(run.files.open_handles, 0);

    MemoryFiles refused;
    refused.create_status = FileStatus::refused;
    const BatchRun not_created = run_batch({"-x", "16", "-w", "0", "--report"}, refused);
    EXPECT_EQ(not_created.status, 3);
    EXPECT_EQ(not_created.out, "");
    EXPECT_EQ(not_created.err, "acbus: ACBUSREP: Too many files\n");
}

TEST(Batch, AReportThatCannotTakeItsNameLeavesThePreviousOne) {
    MemoryFiles files;
    files.files["ACBUSREP"] = std::vector<std::uint8_t>(128, 'o');
    files.commit_status = FileStatus::write_protected;
    const BatchRun run = run_batch({"-x", "16", "-w", "0", "--report"}, files);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "acbus: ACBUSREP: Disk Write Protect\n");
    EXPECT_EQ(run.files.files.at("ACBUSREP"), std::vector<std::uint8_t>(128, 'o'));
    EXPECT_EQ(run.files.open_handles, 0);
}

TEST(Batch, EveryCombinationThatFailsIsReportedAndNothingIsWritten) {
    const BatchRun run =
        run_batch({"-x", "0,16,1E-36", "-w", "0,1E38", "--report"});  // --report: usage
    EXPECT_EQ(run.status, 2);

    const BatchRun failed = run_batch({"-x", "0,16,1E-36", "-w", "0,1E38", "--format", "csv"});
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err,
              "acbus: --xtal 0 --wait 0: Division by zero\n"
              "acbus: --xtal 0 --wait 1E+38: Division by zero\n"
              "acbus: --xtal 16 --wait 1E+38: Overflow\n"
              "acbus: --xtal 1E-36 --wait 0: Overflow\n"
              "acbus: --xtal 1E-36 --wait 1E+38: Overflow\n");

    // No report file is made when its one combination fails.
    const BatchRun zero = run_batch({"-x", "0", "-w", "0", "--report"});
    EXPECT_EQ(zero.status, 3);
    EXPECT_EQ(zero.err, "acbus: --xtal 0 --wait 0: Division by zero\n");
    EXPECT_EQ(zero.hosts_made, 0);
}

const std::string HELP = R"(Usage: acbus
       acbus --xtal LIST --wait LIST [--format FORMAT] [--report]
       acbus --xtal LIST --wait LIST --device TIMES [--board TIMES] [--format F]
       acbus --solve --xtal LIST [--wait LIST] --device TIMES [--board TIMES]
             [--format F]
       acbus --solve --wait LIST --device TIMES [--board TIMES] [--format F]
       acbus --help | --version

Without arguments acbus asks for the crystal frequency and the number of wait
states, shows the 32 bus AC timings of the 8XC196KC in two pages and writes
them to the report file ACBUSREP in the current directory.

With --xtal and --wait it computes the timings for every combination of the
values given, crystals in the order given and wait states within each, and
writes them to standard output, without the dialogue.

  -x, --xtal LIST    crystal frequencies in MHz, separated by commas
  -w, --wait LIST    wait states, separated by commas; a range such as 0-3
                     gives each whole number from its first end to its last
                     (at most 1000, with ends below 16777216 in magnitude)
  --format FORMAT    report: the 37 lines of the report file with LF line
                       ends, one report after another (the default for one
                       combination)
                     table: one row per parameter, one column per
                       combination (the default for several)
                     csv: a header line, then one row per parameter and
                       combination with the fields xtal_mhz, wait_states,
                       parameter, bound (min, max or empty), ns,
                       description and exact_ns; lines end in CR LF
                     json: an array of objects with the fields of csv
                     svg: a timing diagram of the read and the write
                       cycle, true to time, every parameter a dimension
                       arrow of its value (one combination); with
                       --device the checks drawn under their cycle
                     html: a page with a section for each combination:
                       the inputs, the timings with their exact values,
                       the diagram, and with --device the checks and each
                       one's available time against the crystal
                     (svg and html: crystals above 0, 0 to 15 wait states)
  --report           also write ACBUSREP as the dialogue does (one
                     combination only)
  --help             show this text
  --version          show the version

A long option's value may also follow an equals sign (--xtal=16), and lists
given in several options add up. Each value is read as at the prompts: blanks
are passed over, lower case counts as upper case, E or D starts an exponent,
and &H and &O give hexadecimal and octal numbers. A value that the dialogue
would refuse is a usage error, and so is one without a digit before any
exponent ("", ".", "-", "E5", "&H"), which the dialogue takes as 0.

Every timing is the text the screen shows for it: one decimal, rounded half
away from zero, with a "%" in front when it is too wide for its field (a
string in json, a number otherwise). exact_ns is the shortest decimal that
reads back to the computed value. The crystal and the wait states are
written as the report file writes them (in json with a 0 before a leading
point).

Design check: does a memory meet the bus, with how many wait states, at
which crystal?

  --device TIMES      the memory's data-sheet times in ns: NAME=VALUE items
                     separated by commas, or @FILE, a file of NAME = VALUE
                     lines in which "#" starts a comment. Names are matched
                     without regard to case; the other names of each are
                     in parentheses:
                       tACC  address access, max (tAVQV, tAA)
                       tCE   chip-enable access, max (tELQV, tACS)
                       tOE   output-enable access, max (tGLQV, tDOE)
                       tDF   output float after OE high, max (tGHQZ, tEHQZ,
                             tOHZ, tHZOE)
                       tWP   write pulse width, min (tWLWH, tPWE)
                       tDW   data setup to end of write, min (tDVWH, tSD)
                       tDH   data hold after end of write, min (tWHDX, tHD)
                       tAW   address valid to end of write, min (tAVWH)
                       tAS   address setup to start of write, min (tAVWL, tSA)
                       tCW   chip select to end of write, min (tELWH, tSCE)
                       tWR   write recovery, min (tWHAX, tHA)
  --board TIMES       the path between the chip and the memory, the same way,
                     each 0 when not given: latch (address latch, data in to
                     out, max), decoder (chip-select decoder, max), buffer
                     (data bus transceiver, max), latch_min and buffer_min
                     (the same delays, min: the holds count on them; each at
                     most its max), buffer_float (the transceiver's output
                     disable time, max); and what the latch and the
                     wait-state generator need: latch_setup, latch_hold,
                     latch_width, ready (the generator's chip select to
                     READY, max; checked with wait states above 0)
  --solve            with --xtal: for each crystal the fewest wait states (0
                     to 15, or only those of --wait) with which every check
                     passes; with --wait alone: for each count the fastest
                     crystal, to 0.001 MHz up to 1000, with which every check
                     passes (it fails 0.001 MHz above)

Each check is made when its required value is given, "available >= required",
with the chip's timings less the board's delays:
  address access               TAVDV - latch - buffer >= tACC
  chip-enable access           TAVDV - latch - decoder - buffer >= tCE
  output enable                TRLDV - buffer >= tOE
  output float                 TRHDZ >= tDF
  buffer float                 TRHDZ >= buffer_float
  write pulse                  TWLWH >= tWP
  data setup                   TQVWH - buffer >= tDW
  data hold                    TWHQX + buffer_min >= tDH
  address to end of write      TAVLL + TLLWL + TWLWH - latch >= tAW
  address setup                TAVLL + TLLWL - latch >= tAS
  chip select to end of write  TAVLL + TLLWL + TWLWH - latch - decoder >= tCW
  write recovery               TWHLH min + latch_min >= tWR
  latch setup                  TAVLL >= latch_setup
  latch hold                   TLLAX >= latch_hold
  latch enable width           TLHLL min >= latch_width
  READY from address           TAVYV - latch - decoder >= ready
  READY from ALE               TAVLL + TLLYV - latch - decoder >= ready
Wait states mend the checks of TAVDV, TRLDV, TQVWH and TWLWH. Every
comparison is exact, on the computed values. The table (the default) shows
the times in ns with one decimal, a failing margin rounded away from zero,
and whether wait states mend the check; csv and json carry the shortest
decimal that reads back to the same binary64:
  checks: xtal_mhz, wait_states, check, available_ns, required_ns,
    margin_ns, result (pass or fail), mended_by_wait_states (yes or no)
  --solve --xtal: xtal_mhz, wait_states (empty when no count passes), check
    (the least margin there, or the failing one), margin_ns
  --solve --wait: wait_states, xtal_mhz (empty when even 0.001 MHz fails),
    check (the least margin there), margin_ns

A worked example, on the example EPROM of the source tree (150 ns access,
60 ns output enable, 50 ns float); the first ends with status 1:
$ acbus -x 16 -w 0 --device @examples/eprom-150ns.txt
16 MHz, 0 wait states, times in ns
check               available  required  margin  result  mended
address access          132.5     150.0   -17.5  fail    yes
chip-enable access      132.5     150.0   -17.5  fail    yes
output enable            40.5      60.0   -19.5  fail    yes
output float             62.5      50.0    12.5  pass    no

16 MHz, 0 wait states: fail: address access, chip-enable access, output enable
$ acbus --solve -x 12,16,20 --device @examples/eprom-150ns.txt
XTAL FREQ  WAIT STATES  deciding check  margin ns
   12 MHz            0  output enable         1.3
   16 MHz            1  output float         12.5
   20 MHz            1  output float          0.0
$ acbus --solve -w 0,1 --device @examples/eprom-150ns.txt
WAIT STATES  fastest XTAL  binding check  margin ns
          0    12.195 MHz  output enable        0.0
          1        20 MHz  output float         0.0

Exit status: 0 on success; 1 when a design check fails or a question of
--solve has no answer; 2 for a usage error; 3 when a combination cannot be
computed (a frequency of 0 gives "Division by zero"), with nothing on
standard output, or when the report file or standard output cannot be
written. The dialogue ends with 0; 2 when the terminal is smaller than 40
columns by 24 lines; 3 after a run-time error or a break. Anywhere, a fault
with no message of its own (no memory left) gives one line and status 3.

Examples:
  acbus -x 12,16,20 -w 0
  acbus -x 16 -w 0-3 --format csv
  acbus -x 16 -w 0 --device @eprom.txt --board latch=10,buffer=8
  acbus --solve -x 12,16,20 --device tACC=150,tOE=60
  acbus --solve -w 0,1 --device @eprom.txt --format csv
)";

std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The pictures: one SVG document, or one page with a section for each
// combination; with a device, status 1 when a check fails, as for the table.
TEST(Batch, PicturesOfTheTimingsAndTheChecks) {
    const BatchRun svg = run_batch({"-x", "16", "-w", "0", "--format", "svg"});
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(svg.err, "");
    EXPECT_TRUE(svg.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_TRUE(svg.out.ends_with("</svg>\n"));
    EXPECT_EQ(count_of(svg.out,
                       "<g class=\"dimension\" data-parameter=\"TAVDV max\" "
                       "data-ns=\"132.5\""),
              1u);  // the read cycle only
    EXPECT_EQ(count_of(svg.out, "data-parameter=\"TOSC\" data-ns=\"62.5\""), 2u);
    EXPECT_EQ(svg.hosts_made, 0);

    const BatchRun page = run_batch({"-x", "12,16", "-w", "0-2", "--format", "html"});
    EXPECT_EQ(page.status, 0);
    EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>\n"));
    EXPECT_EQ(count_of(page.out, "<section "), 6u);
    EXPECT_EQ(count_of(page.out, "<svg "), 6u);
    EXPECT_EQ(count_of(page.out, "<script"), 0u);
    // 12 MHz: the exact TOSC beside the screen's one decimal, as TRHDZ max
    // and TRHLH min have it too, at each of the three wait-state counts.
    EXPECT_EQ(count_of(page.out,
                       "<td class=\"number\">83.3</td><td class=\"exact\">"
                       "83.33333587646484375</td>"),
              9u);

    // A write pulse of 42.5 ns at 16 MHz is 7.5 ns short of 50.
    const BatchRun short_pulse =
        run_batch({"-x", "16", "-w", "0", "--device", "tWP=50,tACC=100", "--format", "svg"});
    EXPECT_EQ(short_pulse.status, 1);
    EXPECT_EQ(count_of(short_pulse.out,
                       "<g class=\"margin fail\" data-check=\"write pulse\" "
                       "data-ns=\"-7.5\">"),
              1u);
    EXPECT_EQ(count_of(short_pulse.out,
                       "<g class=\"margin pass\" data-check=\"address access\" "
                       "data-ns=\"32.5\">"),
              1u);
    const BatchRun one_wait =
        run_batch({"-x", "16", "-w", "1", "--device", "tWP=50", "--format", "html"});
    EXPECT_EQ(one_wait.status, 0);
    EXPECT_EQ(count_of(one_wait.out, "<svg "), 2u);  // the diagram and the one check's plot
    EXPECT_EQ(count_of(one_wait.out,
                       "<figcaption>write pulse: the available time at 1 wait state "
                       "(the line, the dot at 16 MHz); tWP 50.0 ns required"),
              1u);
}

TEST(Batch, HelpVersionAndUsageErrors) {
    const BatchRun help = run_batch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, HELP);
    EXPECT_EQ(help.err, "");
    for (const std::string& line : lines_of(help.out)) EXPECT_LE(line.size(), 80u) << line;

    const BatchRun version = run_batch({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "acbus 1.0.0\n");

    const BatchRun usage = run_batch({"-x", "16MHZ", "-w", "0"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err, "acbus: -x value \"16MHZ\" is not a number\n");
}

TEST(Batch, AStandardOutputThatCannotBeWrittenEndsWithStatusThree) {
    std::ostream broken(nullptr);
    std::ostringstream err;
    const int status = run_without_dialogue(
        read_command_line({"-x", "16", "-w", "0"}), [] { return Host{}; }, broken, err);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err.str(), "acbus: standard output could not be written\n");
}

}  // namespace
}  // namespace acbus::testing
