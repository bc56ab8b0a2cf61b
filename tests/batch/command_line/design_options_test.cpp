// The design options on the command line: the device's and the board's
// values by every name, from a list or a file, the questions --solve asks,
// and the usage errors that name what is wrong.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "batch/command_line/command_line.h"
#include "support/command_lines.h"
#include "support/exact_value.h"

namespace acbus::testing {
namespace {

using Arguments = std::vector<std::string_view>;
using Action = CommandLine::Action;
using enum DesignValue;

// A value of the first device, or of the one `device` counts.
std::string given(const CommandLine& command, DesignValue value, std::size_t device = 0) {
    // A reference into the command, which the caller keeps alive for the call.
    const std::optional<Single>& v = command.batch.design.devices.at(device).values[value];
    return v ? exact_decimal(*v) : "-";
}

TEST(DesignOptions, ReadEveryNameAndAliasWithoutRegardToCase) {
    // Aliases and canonical names lead to the same fields: TAA is read as tACC, tacs as tCE and
    // thzoe as tDF. The numbers follow the rules for crystals, so "1 5" is 15, &H32 is 50 and 1E1
    // is 10. Blanks around names and values are dropped.
    const CommandLine command = read_command_line(
        {"-x", "16", "-w", "0", "--device", "TAA=70, tacs = 65 ,tDOE=1 5,thzoe=.5,tWLWH=&H32",
         "--device=tSD=30,tHD=0,tAVWH=60,tSA=0,tSCE=60,tHA=1E1", "--board",
         "latch=10,DECODER=7.5,buffer=0.1,latch_setup=5,latch_hold=3,"
         "latch_width=20,ready=40"});
    ASSERT_EQ(command.action, Action::batch) << command.usage_error;
    // Each --device is a device of its own; the board's values hold for both.
    const struct {
        DesignValue value;
        // The position of the --device option that gave the value, counted from 0.
        std::size_t device;
        // A "-" row checks that a value stayed with its own device: tDW was given to the second
        // alone and tACC to the first alone.
        const char* exact;
    } rows[] = {
        {tACC, 0, "70"},
        {tCE, 0, "65"},
        {tOE, 0, "15"},
        {tDF, 0, "0.5"},
        {tWP, 0, "50"},
        {tDW, 1, "30"},
        {tDH, 1, "0"},
        {tAW, 1, "60"},
        {tAS, 1, "0"},
        {tCW, 1, "60"},
        {tWR, 1, "10"},
        {tDW, 0, "-"},
        {tACC, 1, "-"},
        {latch, 0, "10"},
        {latch, 1, "10"},
        {decoder, 1, "7.5"},
        {buffer, 0, "0.100000001490116119384765625"},
        {latch_setup, 0, "5"},
        {latch_hold, 1, "3"},
        {latch_width, 0, "20"},
        {ready, 1, "40"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(given(command, row.value, row.device), row.exact)
            << name_of(row.value).name << " of device " << row.device;
    EXPECT_TRUE(command.batch.design.device_given);
    EXPECT_FALSE(command.batch.design.solve);
    // One crystal and one wait state would give the report without a device, but a design check
    // takes the table.
    EXPECT_EQ(command.batch.format, OutputFormat::table);
}

TEST(DesignOptions, ReadAFileOfLinesWithComments) {
    // The name matters beyond this line: without its folder and its ending it becomes the label
    // that is expected below.
    const std::string path = ::testing::TempDir() + "design_options_device.txt";
    {
        // Binary mode keeps the one \r\n line as written on every platform, so both kinds of line
        // end are read. The block closes the file before the program opens it. Otherwise the text
        // could still sit in the stream's buffer.
        std::ofstream file(path, std::ios::binary);
        file << "# an example part\n"
                "\n"
                "tACC = 150   # address access\r\n"
                "   tOE=60\n"
                "\t\n"
                "tDF = 50";  // no line end after the last
    }
    const CommandLine command =
        read_command_line({"--solve", "-w", "0", "--device", "@" + path, "--device", "tCE=140"});
    // Removed before the first ASSERT, which would leave the test and the file behind it. The
    // command holds what it needs by now.
    std::remove(path.c_str());
    ASSERT_EQ(command.action, Action::batch) << command.usage_error;
    EXPECT_EQ(given(command, tACC), "150");
    EXPECT_EQ(given(command, tOE), "60");
    // The last line counts although no line end closes it.
    EXPECT_EQ(given(command, tDF), "50");
    // The second --device starts a new device and doesn't add to the one from the file, so tCE is
    // found at index 1 alone.
    EXPECT_EQ(given(command, tCE), "-");
    EXPECT_EQ(given(command, tCE, 1), "140");
    EXPECT_EQ(given(command, tWP), "-");
    // Unlabelled, a file's device takes the file's name, a list's "device".
    EXPECT_EQ(command.batch.design.devices[0].label, "design_options_device");
    EXPECT_EQ(command.batch.design.devices[1].label, "device");
    EXPECT_TRUE(command.batch.design.solve);
    // No crystal was given, and --solve accepts that as long as there are wait states.
    EXPECT_EQ(command.batch.xtal_mhz.count, 0u);
}

// A file of the test's own, under the test's temporary folder.
std::string written(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream file(path, std::ios::binary);
    file << text;
    return path;
}

// `count` comment lines of `width` bytes each, their line ends included.
std::string comment_lines(std::size_t count, std::size_t width) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(width - 1, '#') + "\n";
    return text;
}

TEST(DesignOptions, UsageErrorsNameTheFault) {
    // The fault stands on the third line, after a value and a comment, so the message shows that
    // comment lines are counted too.
    const std::string bad_line =
        written("design_options_bad.txt", "tACC = 150\n# fine so far\ntOE = -60\n");
    // This path is never written, so that opening it fails.
    const std::string missing = ::testing::TempDir() + "design_options_missing.txt";
    // The rows hold views, so each text put together at run time needs a variable that lives until
    // the loop is done. A view of "@" + path written in a row would dangle.
    const std::string at_bad = "@" + bad_line;
    const std::string at_missing = "@" + missing;
    const std::string at_folder = "@" + ::testing::TempDir();
    // An empty file can be read without an error, and the fault is then that the device has no
    // value. Adding a board value doesn't mend that.
    const std::string empty = written("design_options_empty.txt", "");
    const std::string at_empty = "@" + empty;
    // The value has 256 digits, one more than an entry may have. The name in front isn't counted.
    const std::string too_long = "tACC=" + std::string(256, '1');
    // One letter more than the 64 that a label may have. The message shows sixty of them and then
    // the cut.
    const std::string long_label = std::string(65, 'a') + ":tAA=70";
    // Some faults show only when options are taken together. An unlabelled list is called
    // "device", so "device:" on another one repeats a label. A latch_min of 5 is held against a
    // latch of 3 whether the two come from the device, the board or one from each. A name given
    // again under an alias is reported with the alias that was typed.
    const struct {
        Arguments arguments;
        // A message about a labelled device names the label, and one about a file names the path
        // and the line, so the user can tell which of several inputs to mend. The texts for a
        // missing file and a failed read are the system's own, as Linux words them.
        std::string message;
    } rows[] = {
        {{"-x", "16", "-w", "0", "--device", "tXYZ=5"},
         R"(--device name "tXYZ" is not a device or board value (see acbus --help))"},
        {{"-x", "16", "-w", "0", "--device", "latch=5"}, "--device gives no value"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--device", "sram:latch=5"},
         R"(--device "sram" gives no value)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "tACC=5"},
         R"(--board name "tACC" is not a board value (see acbus --help))"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5,tACC=6"}, "--device tACC is given twice"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5,tAA=6"},
         R"(--device tACC is given twice (as "tAA"))"},
        {{"-x", "16", "-w", "0", "--device", "sram:tAA=70,decoder=5,decoder=6"},
         "--device sram: decoder is given twice"},
        {{"-x", "16", "-w", "0", "--device", "my sram:tAA=70"},
         R"(--device label "my sram" may hold only letters, digits, - and _, at most 64 of them)"},
        {{"-x", "16", "-w", "0", "--device", ":tAA=70"},
         R"(--device label "" may hold only letters, digits, - and _, at most 64 of them)"},
        {{"-x", "16", "-w", "0", "--device", long_label},
         "--device label \"" + std::string(60, 'a') +
             "\xE2\x80\xA6\" may hold only letters, digits, - and _, at most 64 of them"},
        {{"-x", "16", "-w", "0", "--device", "@my part.txt"},
         R"(--device file "my part.txt" needs a label (LABEL:@FILE): a label may hold only )"
         "letters, digits, - and _, at most 64 of them"},
        {{"-x", "16", "-w", "0", "--device", "sram:tAA=70", "--device", "sram:tAA=60"},
         R"(--device label "sram" is given twice)"},
        {{"-x", "16", "-w", "0", "--device", "tAA=70", "--device", "device:tAA=60"},
         R"(--device label "device" is given twice)"},
        {{"-x", "16", "-w", "0", "--device", "board:tAA=70"},
         R"(--device label "board" names the board's own answers)"},
        {{"-x", "16", "-w", "0", "--device", "tAA=70,latch_min=5", "--board", "latch=3"},
         "--device latch_min 5 is above latch 3"},
        {{"-x", "16", "-w", "0", "--device", "tAA=70", "--device", "sram:tAA=70,latch=3", "--board",
          "latch_min=5"},
         R"(--device "sram" latch_min 5 is above latch 3)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=-5"}, R"(--device tACC value "-5" is negative)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=-1E-3"},
         R"(--device tACC value "-1E-3" is negative)"},
        {{"-x", "16", "-w", "0", "--device", "tACC="}, "--device tACC has no value"},
        {{"-x", "16", "-w", "0", "--device", "tACC= "}, "--device tACC has no value"},
        {{"-x", "16", "-w", "0", "--device", "tACC"}, "--device tACC has no value"},
        {{"-x", "16", "-w", "0", "--device", "=5"}, R"(--device item "=5" has no name)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5,"}, R"(--device item "" has no name)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=150ns"},
         R"(--device tACC value "150ns" is not a number of ns)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=."}, R"(--device tACC value "." has no digit)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=e5"},
         R"(--device tACC value "e5" has no digit before its exponent)"},
        {{"-x", "16", "-w", "0", "--device", "tOE=&H"}, R"(--device tOE value "&H" has no digit)"},
        {{"-x", "16", "-w", "0", "--device", "tOE=-"}, R"(--device tOE value "-" has no digit)"},
        {{"-x", "16", "-w", "0", "--device", "tOE="}, "--device tOE has no value"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "latch=.E3"},
         R"(--board latch value ".E3" has no digit before its exponent)"},
        {{"-x", "16", "-w", "0", "--device", too_long},
         "--device tACC value \"" + std::string(60, '1') +
             "\u2026\" is longer than an entry (255 characters)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=1e40"},
         R"(--device tACC value "1e40": Overflow)"},
        {{"-x", "16", "-w", "0", "--device", at_bad},
         "--device file \"" + bad_line + "\" line 3: tOE value \"-60\" is negative"},
        {{"-x", "16", "-w", "0", "--device", at_missing},
         "--device file \"" + missing + "\" cannot be read: No such file or directory"},
        // A directory is no file to read; the memory file of a process fails
        // on its first read, as a medium can fail half-way.
        {{"-x", "16", "-w", "0", "--device", at_folder},
         "--device file \"" + ::testing::TempDir() +
             "\" cannot be read: is a directory, not a regular file"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "@/proc/self/mem"},
         R"(--board file "/proc/self/mem" cannot be read: Input/output error)"},
        {{"-x", "16", "-w", "0", "--device", "@/dev/zero"},
         R"(--device file "/dev/zero" cannot be read: is a character device, not a regular file)"},
        {{"-x", "16", "-w", "0", "--device", "@"},
         "--device file cannot be read: no file name after @"},
        {{"-x", "16", "-w", "0", "--device"}, "--device needs a value (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--board", "latch=5"},
         "--board needs --device (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--device", at_empty, "--board", "latch=5"},
         "--device gives no value"},
        {{"--solve", "-x", "16"}, "--solve needs --device (see acbus --help)"},
        {{"--solve", "--device", "tACC=5"},
         "--solve needs --xtal, --wait or both (see acbus --help)"},
        {{"-x", "16", "--device", "tACC=5"},
         "a design check needs both --xtal and --wait (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--report"},
         "--report does not go with --device"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--format", "report"},
         "--format report does not go with --device: table, csv, json, svg or html"},
        {{"--solve", "-w", "0", "--device", "tACC=5", "--format", "svg"},
         "--format svg does not go with --solve: table, csv or json"},
        {{"--solve", "-x", "16", "--device", "tACC=5", "--format=html"},
         "--format html does not go with --solve: table, csv or json"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--explain", "--format", "csv"},
         "--explain does not go with --format csv: table or html"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--format", "svg", "--explain"},
         "--explain does not go with --format svg: table or html"},
        {{"--solve", "-x", "16", "--device", "tACC=5", "--explain"},
         "--explain does not go with --solve"},
        {{"-x", "16,20", "-w", "0", "--device", "tACC=5", "--format", "svg"},
         "--format svg takes one crystal and one wait-state value"},
        {{"-x", "16", "-w", "0-16", "--device", "tACC=5", "--format", "html"},
         "a picture needs a whole number of wait states from 0 to 15, not --xtal \"16\" "
         "--wait \"16\""},
        {{"-x", "16", "-w", "0", "--device", "tACC=5\x1b[2J"},
         R"(--device tACC value "5\e[2J" is not a number of ns)"},
        {{"-x", "16", "-w", "0", "--device", "t\x1b]0;x\aACC=5"},
         R"(--device name "t\e]0;x\x07ACC" is not a device or board value (see acbus --help))"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "latch=\a1"},
         R"(--board latch value "\x071" is not a number of ns)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "\x1b[2J=1"},
         R"(--board name "\e[2J" is not a board value (see acbus --help))"},
    };
    // The files have to exist until this loop ends, since each row reads its own again. The checks
    // are EXPECT, so a failing row still reaches the clean-up below.
    for (const auto& row : rows) {
        const CommandLine command = read_command_line(row.arguments);
        EXPECT_EQ(command.action, Action::usage_error) << row.message;
        EXPECT_EQ(command.usage_error, row.message);
    }
    std::remove(bad_line.c_str());
    std::remove(empty.c_str());
}

// A device file is a few hundred bytes: one of more than 64 KiB or with a
// line of more than 1 KiB is refused, by its name and the line, and one just
// within both bounds is read. Text that would hide in the terminal is shown,
// and a decimal comma is named as one.
TEST(DesignOptions, AFileIsReadWithinItsBounds) {
    // 9 bytes, 63 lines of 1024 and a last line of 1015 make 65536, exactly 64 KiB. The filling is
    // comments in lines within their own bound, so the size of the file is the one thing tested.
    const std::string full = written(
        "design_options_full.txt", "tACC=150\n" + comment_lines(63, 1024) + std::string(1015, '#'));
    // One byte more, 65537 in all, while its longest line is still 1024 bytes.
    const std::string over = written(
        "design_options_over.txt", "tACC=150\n" + comment_lines(63, 1024) + std::string(1016, '#'));
    // The line has 1024 bytes before its \r\n, so it is taken only if neither byte of the line end
    // counts towards the bound.
    const std::string widest =
        written("design_options_widest.txt", "tACC=150\r\n" + std::string(1024, '#') + "\r\n");
    const std::string wide =
        written("design_options_wide.txt", "latch=5\n" + std::string(1025, '#') + "\nlatch=-1\n");
    // Two files of an editor that starts each with a byte-order mark, one
    // after the other: the second mark would stand unseen before "tDF".
    const std::string joined =
        written("design_options_joined.txt", "\xef\xbb\xbftACC=150\n\xef\xbb\xbftDF=50\n");
    // In a file each line is one item, so "1,5" reaches the number whole. In a list the comma
    // parts the items, yet the rows below expect the same "1,5" in the message, joined again and
    // without the blank.
    const std::string comma = written("design_options_comma.txt", "tACC = 1,5\n");
    for (const std::string& path : {full, widest}) {
        // A named string, because the argument list just views it and the call comes in the next
        // statement.
        const std::string at_path = "@" + path;
        const CommandLine command = read_command_line({"-x", "16", "-w", "0", "--device", at_path});
        EXPECT_EQ(command.action, Action::batch) << command.usage_error;
        // Both files begin with tACC=150, and the value shows that the filling after it did no
        // harm.
        EXPECT_EQ(given(command, tACC), "150") << path;
    }
    // The arguments own their text: "@" and a path make a new string.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } rows[] = {
        {{"-x", "16", "-w", "0", "--device", "@" + over},
         "--device file \"" + over + "\" is larger than 64 KiB"},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--board", "@" + wide},
         "--board file \"" + wide + "\" line 2 is longer than 1 KiB"},
        {{"-x", "16", "-w", "0", "--device", "@" + joined},
         "--device file \"" + joined +
             "\" line 2: name \"\\u{FEFF}tDF\" is not a device or board value (see acbus --help)"},
        // A decimal comma, in a file and in a list, where it parts the value.
        {{"-x", "16", "-w", "0", "--device", "@" + comma},
         "--device file \"" + comma +
             "\" line 1: tACC value \"1,5\" is not a number of ns: decimals take a point, not a "
             "comma"},
        {{"-x", "16", "-w", "0", "--device", "tACC=1,5"},
         R"(--device tACC value "1,5" is not a number of ns: decimals take a point, not a comma)"},
        {{"-x", "16", "-w", "0", "--device", "tACC=150", "--board", "latch=2, 5"},
         R"(--board latch value "2,5" is not a number of ns: decimals take a point, not a comma)"},
    };
    for (const auto& row : rows) {
        // Makes the views that the reader takes from the strings of the row, which outlive the
        // call.
        const CommandLine command =
            read_command_line(Arguments(row.arguments.begin(), row.arguments.end()));
        EXPECT_EQ(command.action, Action::usage_error) << row.message;
        EXPECT_EQ(command.usage_error, row.message);
    }
    // Reached whatever fails above, since this test uses EXPECT alone.
    for (const std::string& path : {full, over, widest, wide, joined, comma})
        std::remove(path.c_str());
}

}  // namespace
}  // namespace acbus::testing
