// Runs without the dialogue, in the process: the arguments in, the exact
// standard output, standard error, exit status and report file out.

#include "batch/batch.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/help_text.h"
#include "support/command_lines.h"
#include "support/scripted_console.h"
#include "timings/report_file.h"

namespace acbus::testing {
namespace {

using Lines = std::vector<std::string>;

// What one run leaves for a test to look at. The fields are filled in only after the run has
// returned, except hosts_made, which the host factory raises while the run goes on.
struct BatchRun {
    // The tests below expect 0 for success, 1 when a device check fails, 2 for a usage error and 3
    // for a calculation fault or output that could not be written. The initial -1 is none of
    // these.
    int status = -1;
    std::string out;
    std::string err;
    // Stays 0 when the run never asks for a host, which is how a test shows that no report file
    // was attempted.
    int hosts_made = 0;
    MemoryFiles files;
};

// Reads the arguments, runs them against a scripted session and collects the results. The
// arguments are views, so the text behind them must outlive the call. The files are moved into the
// session and back out again, so a test can both prepare the disk and inspect what is left on it.
BatchRun run_batch(std::vector<std::string_view> arguments, MemoryFiles files = {}) {
    BatchRun run;
    ScriptedSession session;
    session.files = std::move(files);
    std::ostringstream out, err;
    run.status = run_without_dialogue(
        read_command_line(arguments),
        [&] {
            // Counted inside the factory, not beside it, so that only hosts the run really asks
            // for are seen.
            ++run.hosts_made;
            return scripted_host(session);
        },
        out, err);
    run.out = out.str();
    run.err = err.str();
    // Moved out only once the run is over. The session is local and ends with this function, so
    // its files would be lost otherwise.
    run.files = std::move(session.files);
    return run;
}

// Splits text at each line end and drops the ends. Text after the last end is not returned but
// fails the check below: "a\nb" yields only "a" and stops at 2 of 3 characters. Empty text gives
// no lines and passes, so callers that index the result depend on the run having written
// something.
Lines lines_of(const std::string& text, std::string_view end = "\n") {
    Lines lines;
    std::size_t start = 0;
    // The next search starts past the whole end, two characters for "\r\n", so no part of an end
    // gets into a line.
    for (std::size_t found; (found = text.find(end, start)) != std::string::npos;
         start = found + end.size())
        lines.push_back(text.substr(start, found - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

// Two heading lines and 32 parameters. The values follow from TOSC, 1000 divided by the crystal in
// MHz: at 16 MHz that is 62.5, TCLCL is twice it, 125.0, and TLLYV is 62.5 - 70 = -7.5. A negative
// time is printed as it is.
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

// Without --format, several combinations select the table, where a single one selects the report.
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
    // The crystal is printed in the program's own number form, not as typed: 1E-4 becomes .0001
    // and 12345678 is rounded to seven digits.
    EXPECT_EQ(lines[0], "XTAL FREQ            1 MHz       .0001 MHz  1.234568E+07 MHz");
    EXPECT_EQ(lines[1], "WAIT STATES          3               3                 3");
    // A % marks a value too wide for its five-character field: 1000.0 has six characters and gets
    // the mark, while 930.0 below fits. At .0001 MHz TOSC is ten million nS and turns to exponent
    // form.
    EXPECT_EQ(lines[2], "TOSC           %1000.0 nS   % 10.0E+06 nS            0.0 nS");
    EXPECT_EQ(lines[5], "TLLYV max        930.0 nS   %9999930.0 nS          -70.0 nS");
}

// "1.5E-09" is two characters wider than a value's field: every column, the
// crystals and the values too, widens to seven.
TEST(Batch, ATableColumnWidensForAWideWaitStateCount) {
    const Lines lines = lines_of(run_batch({"-x", "16,20", "-w", "1.5E-9"}).out);
    // Two headings and 32 parameters. The assertion is fatal because the last line is read by
    // index below.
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
    // One header, then 32 rows for each of the four wait-state counts. Row 32 * w + p holds
    // parameter p, counted from 1, at w wait states.
    ASSERT_EQ(lines.size(), 1u + 4 * 32);
    EXPECT_EQ(lines[0], "xtal_mhz,wait_states,parameter,bound,ns,description,exact_ns");
    EXPECT_EQ(lines[1], "16,0,TOSC,,62.5,XTAL Cycle Time,62.5");
    EXPECT_EQ(lines[2], "16,0,TCLCL,,125.0,CLKOUT Cycle Time ( Equals One Wait State ),125");
    EXPECT_EQ(lines[4], "16,0,TLLYV,max,-7.5,ALE Low to READY Setup,-7.5");
    EXPECT_EQ(lines[6], "16,0,TLLYX,min,47.5,READY Hold After ALE Low,47.5");
    // This description contains commas, so the field is quoted.
    EXPECT_EQ(lines[29], "16,0,TWHBX,min,52.5,\"BHE#,INST, After WR# Rising Edge\",52.5");
    EXPECT_EQ(lines[33], "16,1,TOSC,,62.5,XTAL Cycle Time,62.5");
    // Each wait state adds one TCLCL: 132.5 + 3 * 125 = 507.5.
    EXPECT_EQ(lines[32 * 3 + 10], "16,3,TAVDV,max,507.5,Address Valid To Input Data Valid,507.5");
    EXPECT_EQ(lines[32 * 3 + 14], "16,3,TLHLH,,625.0,ALE Cycle Time,625");
}

TEST(Batch, CsvAndJsonWriteTheEntriesAsTheReportFileDoes) {
    const Lines csv =
        lines_of(run_batch({"-x", ".5,-16,1E7", "-w", "-.5", "--format=csv"}).out, "\r\n");
    // The ns field keeps the % mark and the one decimal of the report, while exact_ns is a plain
    // number.
    EXPECT_EQ(csv[1], ".5,-.5,TOSC,,%2000.0,XTAL Cycle Time,2000");
    EXPECT_EQ(csv[33], "-16,-.5,TOSC,,-62.5,XTAL Cycle Time,-62.5");
    // 1000 / 1E7 is 0.0001, which one decimal shows as 0.0. Only exact_ns still tells it from
    // zero.
    EXPECT_EQ(csv[65], "1E+07,-.5,TOSC,,0.0,XTAL Cycle Time,1e-04");
    EXPECT_EQ(csv[64 + 4], "1E+07,-.5,TLLYV,max,-70.0,ALE Low to READY Setup,-69.9999");

    const Lines json = lines_of(run_batch({"-x", ".5,-16,1E7", "-w", "-.5", "--format=json"}).out);
    // The opening and closing brackets have lines of their own around the 3 * 32 objects, so
    // object n is at index n.
    ASSERT_EQ(json.size(), 2u + 3 * 32);
    EXPECT_EQ(json[0], "[");
    // A value with a % mark is no JSON number, so ns becomes a string here. The crystal gains a
    // leading zero for the same reason: JSON does not allow .5.
    EXPECT_EQ(
        json[1],
        "  {\"xtal_mhz\": 0.5, \"wait_states\": -0.5, \"parameter\": \"TOSC\", \"bound\": "
        "\"\", \"ns\": \"%2000.0\", \"description\": \"XTAL Cycle Time\", \"exact_ns\": 2000},");
    // Index 33 is the second crystal's first parameter, so this is its fourth: -62.5 - 70 =
    // -132.5, six characters wide with its sign and therefore marked.
    EXPECT_EQ(json[33 + 3],
              "  {\"xtal_mhz\": -16, \"wait_states\": -0.5, \"parameter\": \"TLLYV\", \"bound\": "
              "\"max\", \"ns\": \"%-132.5\", \"description\": \"ALE Low to READY Setup\", "
              "\"exact_ns\": -132.5},");
    // The last object has no comma after it, and its ns, which fits the field, is a bare number.
    EXPECT_EQ(json[96],
              "  {\"xtal_mhz\": 1E+07, \"wait_states\": -0.5, \"parameter\": \"TRHAX\", \"bound\": "
              "\"min\", \"ns\": -30.0, \"description\": \"AD8-15 HOLD After RD# Rising\", "
              "\"exact_ns\": -29.9999}");
    EXPECT_EQ(json[97], "]");
}

// What the help says of json: the keys of its every object are the fields
// of the same output's CSV header, in their order.
TEST(Batch, JsonObjectsHoldTheFieldsOfTheirCsvInOrder) {
    // One run for each set of columns: timings, device checks, fewest wait states for a crystal,
    // and fastest crystal for a wait-state count.
    const std::vector<std::string_view> runs[] = {
        {"-x", "16,1E7", "-w", "0-1"},
        {"-x", "12,16", "-w", "0,1", "--device", "tACC=150,tOE=60,tWR=5", "--board", "ready=10"},
        {"--solve", "-x", "12,.5", "--device", "tACC=150,tOE=60"},
        {"--solve", "-w", "0,1", "--device", "tACC=150,tOE=60,tDF=1"},
    };
    // A key must follow an opening brace or a comma and a space, and be followed by a colon, so
    // commas inside a description do not match. The raw string needs its own delimiter because the
    // pattern itself contains a parenthesis followed by a quote.
    const std::regex key(R"re((?:\{|, )"([a-z_]+)": )re");
    // Taken by copy, since the format is appended to the arguments and the array is const.
    for (std::vector<std::string_view> arguments : runs) {
        arguments.push_back("--format");
        arguments.push_back("csv");
        const Lines csv = lines_of(run_batch(arguments).out, "\r\n");
        ASSERT_FALSE(csv.empty());
        std::string fields;
        // The added comma ends the last field, as lines_of returns only text that has an end after
        // it.
        for (std::string_view field : lines_of(csv[0] + ",", ","))
            fields += std::string(field) + " ";
        // Replaces only the value; the --format before it stays.
        arguments.back() = "json";
        const Lines json = lines_of(run_batch(arguments).out);
        // More than the two brackets, so the loop below compares at least one object.
        ASSERT_GT(json.size(), 2u);
        // Leaves out the first and last lines, which are the brackets.
        for (std::size_t i = 1; i + 1 < json.size(); ++i) {
            std::string keys;
            for (auto k = std::sregex_iterator(json[i].begin(), json[i].end(), key);
                 k != std::sregex_iterator(); ++k)
                keys += (*k)[1].str() + " ";
            EXPECT_EQ(keys, fields) << json[i];
        }
    }
}

TEST(Batch, OneCombinationIsTheReportFileAsText) {
    const BatchRun run = run_batch({"-x", "16", "-w", "0"});
    EXPECT_EQ(run.status, 0);
    const RunResult dialogue = run_program(typed("16\r0\r "));
    const std::string file = file_text(dialogue.session.files.files.at("ACBUSREP"));
    // The file's text stops at the 0x1A byte and what follows is not compared. Its lines end in
    // "\r\n", those on standard output in "\n", so each is split by its own end before comparing.
    const Lines report = lines_of(file.substr(0, file.find('\x1A')), "\r\n");
    ASSERT_EQ(report.size(), 37u);
    EXPECT_EQ(lines_of(run.out), report);
    // Nothing is written to the report file without --report.
    EXPECT_EQ(run.hosts_made, 0);

    // A repeated wait-state count is kept as a second combination, and its report follows the
    // first with nothing between them: 2 * 37 lines.
    const Lines two = lines_of(run_batch({"-x", "16", "-w", "0,0", "--format", "report"}).out);
    ASSERT_EQ(two.size(), 74u);
    EXPECT_EQ(Lines(two.begin() + 37, two.end()), report);
}

TEST(Batch, TheReportOptionWritesTheFileAsTheDialogueDoes) {
    for (const char* entries : {"16\r0\r ", "12\r1\r ", "1\r0\r "}) {
        const std::string text(entries);
        const std::string xtal = text.substr(0, text.find('\r'));
        // The wait-state entry lies between the two carriage returns. For "12\r1\r " the crystal
        // is two characters long and the last return is at 4, so 4 - 2 - 1 = 1 character is taken
        // from position 3.
        const std::string wait = text.substr(xtal.size() + 1, text.rfind('\r') - xtal.size() - 1);
        const BatchRun run = run_batch({"-x", xtal, "-w", wait, "--report", "--format", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.hosts_made, 1);
        // The whole file is compared, including what follows the end of its text.
        EXPECT_EQ(run.files.files.at("ACBUSREP"),
                  run_program(typed(entries)).session.files.files.at("ACBUSREP"))
            << xtal << " " << wait;
        EXPECT_EQ(run.files.open_handles, 0);
        // --report adds the file; standard output still follows --format.
        EXPECT_TRUE(run.out.starts_with("xtal_mhz,"));
    }
}

TEST(Batch, AReportFileFailureIsReportedWithNothingOnStandardOutput) {
    MemoryFiles full_disk;
    // Records count from 0 here: the first is written and the second fails, which leaves the 128
    // bytes checked below.
    full_disk.failing_record = 1;
    const BatchRun run = run_batch({"-x", "16", "-w", "0", "--report"}, full_disk);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "acbus: ACBUSREP: Disk full\n");
    EXPECT_EQ(run.files.files.at("ACBUSREP").size(), 128u);
    EXPECT_EQ(run.files.open_handles, 0);

    // Here the file cannot even be created, and the status is the same 3 with a different message.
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
    // The failure comes at the last step, when the finished report is to take its name. The
    // earlier file must survive it byte for byte.
    files.commit_status = FileStatus::write_protected;
    const BatchRun run = run_batch({"-x", "16", "-w", "0", "--report"}, files);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "acbus: ACBUSREP: Disk Write Protect\n");
    EXPECT_EQ(run.files.files.at("ACBUSREP"), std::vector<std::uint8_t>(128, 'o'));
    EXPECT_EQ(run.files.open_handles, 0);
}

TEST(Batch, EveryCombinationThatFailsIsReportedAndNothingIsWritten) {
    // --report takes a single combination, so these six are a usage error, status 2, before
    // anything is calculated.
    const BatchRun run =
        run_batch({"-x", "0,16,1E-36", "-w", "0,1E38", "--report"});  // --report: usage
    EXPECT_EQ(run.status, 2);

    // Only 16 MHz with 0 wait states can be calculated, yet its rows are held back too: one fault
    // leaves standard output empty. The faults come in list order, crystals first and wait states
    // within each. 1000 / 1E-36 is 1E39, beyond single precision, hence Overflow at any wait-state
    // count.
    const BatchRun failed = run_batch({"-x", "0,16,1E-36", "-w", "0,1E38", "--format", "csv"});
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err,
              "acbus: --xtal 0 --wait 0: Division by zero\n"
              "acbus: --xtal 0 --wait 1E+38: Division by zero\n"
              "acbus: --xtal 16 --wait 1E+38: Overflow\n"
              "acbus: --xtal 1E-36 --wait 0: Overflow\n"
              "acbus: --xtal 1E-36 --wait 1E+38: Overflow\n");

    // The search for the fewest wait states names the count it met the fault
    // at, -1E38 at 16 MHz; at 1E-36 MHz every count overflows, and the
    // crystal alone is named.
    const BatchRun solved =
        run_batch({"--solve", "-x", "16,1E-36", "-w", "0,-1E38", "--device", "tACC=150"});
    EXPECT_EQ(solved.status, 3);
    EXPECT_EQ(solved.out, "");
    EXPECT_EQ(solved.err,
              "acbus: --xtal 16 --wait -1E+38: Overflow\n"
              "acbus: --xtal 1E-36: Overflow\n");

    // No report file is made when its one combination fails.
    const BatchRun zero = run_batch({"-x", "0", "-w", "0", "--report"});
    EXPECT_EQ(zero.status, 3);
    EXPECT_EQ(zero.err, "acbus: --xtal 0 --wait 0: Division by zero\n");
    EXPECT_EQ(zero.hosts_made, 0);
}

// Counts occurrences in the raw text. Each search resumes one character after the last match, so
// overlapping ones count too. The tag names searched for mostly end in a space, so that a longer
// name is not taken for them.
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
    // Unlike TAVDV, TOSC is drawn in both the read and the write cycle.
    EXPECT_EQ(count_of(svg.out, "data-parameter=\"TOSC\" data-ns=\"62.5\""), 2u);
    EXPECT_EQ(svg.hosts_made, 0);

    const BatchRun page = run_batch({"-x", "12,16", "-w", "0-2", "--format", "html"});
    EXPECT_EQ(page.status, 0);
    EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>\n"));
    // Two crystals by three wait-state counts make six sections, each with two diagrams.
    EXPECT_EQ(count_of(page.out, "<section "), 6u);
    EXPECT_EQ(count_of(page.out, "<svg "), 12u);  // each cycle's diagram on a page of its own
    EXPECT_EQ(count_of(page.out, "<script"), 0u);
    EXPECT_EQ(count_of(page.out, "<h1>Bus timings of the 8XC196KC</h1>"), 1u);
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
    // TAVDV at 16 MHz is 132.5, and 132.5 - 100 leaves 32.5 to spare. One failed check is enough
    // for status 1 although this one passes.
    EXPECT_EQ(count_of(short_pulse.out,
                       "<g class=\"margin pass\" data-check=\"address access\" "
                       "data-ns=\"32.5\">"),
              1u);
    // The same 50 ns pulse that fails at 0 wait states is met at 1, so the status returns to 0.
    const BatchRun one_wait =
        run_batch({"-x", "16", "-w", "1", "--device", "tWP=50", "--format", "html"});
    EXPECT_EQ(one_wait.status, 0);
    EXPECT_EQ(count_of(one_wait.out, "<svg "), 3u);  // the two cycles and the one check's plot
    EXPECT_EQ(count_of(one_wait.out,
                       "<figcaption>write pulse: the available time at 1 wait state "
                       "(the line, the dot at 16 MHz); tWP 50.0 ns required"),
              1u);
}

// A title is text on the page and in each picture, never markup.
TEST(Batch, ATitleIsWrittenAsText) {
    const std::string escaped = "&lt;script&gt;&amp;&quot;";
    const BatchRun page = run_batch({"-x", "16", "-w", "0", "--format", "html", "--device",
                                     "tACC=100", "--title", "<script>&\""});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(count_of(page.out, "<script"), 0u);
    EXPECT_EQ(count_of(page.out, "<title>" + escaped + "</title>"), 1u);
    EXPECT_EQ(count_of(page.out, "<h1>" + escaped + "</h1>"), 1u);
    // Once in each cycle's picture, while the single SVG document below carries the heading once
    // for both cycles.
    EXPECT_EQ(count_of(page.out, "<text class=\"heading\" x=\"10\" y=\"25\">" + escaped), 2u);
    EXPECT_EQ(count_of(page.out, "<li>device: tACC 100 ns</li>"), 1u);
    EXPECT_EQ(count_of(page.out, "<title>Read cycle: " + escaped +
                                     ", 16 MHz, 0 wait states; device: tACC 100 ns</title>"),
              1u);
    const BatchRun svg =
        run_batch({"-x", "16", "-w", "0", "--format", "svg", "--title", "<script>&\"", "--device",
                   "tACC=100,tOE=30", "--board", "latch=10"});
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(count_of(svg.out, "<script"), 0u);
    // The document's title joins the given title, the combination, the device and the board, so a
    // picture taken alone still says what it shows.
    EXPECT_EQ(count_of(svg.out, "<title>" + escaped +
                                    ", 16 MHz, 0 wait states; device: tACC 100 ns, tOE 30 ns; "
                                    "board: latch 10 ns</title>"),
              1u);
    EXPECT_EQ(count_of(svg.out, "<text class=\"heading\" x=\"10\" y=\"25\">" + escaped), 1u);
}

TEST(Batch, HelpVersionAndUsageErrors) {
    const BatchRun help = run_batch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, help_text());
    EXPECT_EQ(help.err, "");

    const BatchRun version = run_batch({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "acbus 1.0.0\n");

    // The whole value must be a number, so a unit after it is refused. The message names the
    // option as it was typed, -x, where a calculation fault says --xtal.
    const BatchRun usage = run_batch({"-x", "16MHZ", "-w", "0"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err, "acbus: -x value \"16MHZ\" is not a number\n");
}

TEST(Batch, AStandardOutputThatCannotBeWrittenEndsWithStatusThree) {
    // A stream without a buffer is in a failed state from the start, so nothing written to it
    // succeeds.
    std::ostream broken(nullptr);
    std::ostringstream err;
    const int status = run_without_dialogue(
        read_command_line({"-x", "16", "-w", "0"}), [] { return Host{}; }, broken, err);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err.str(), "acbus: standard output could not be written\n");
}

}  // namespace
}  // namespace acbus::testing
