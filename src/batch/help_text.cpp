/*
 * Builds the whole help text as one string. help_text sets the fixed usage, worked example and
 * examples around three composed parts: the batch options, the capture check and the design check.
 * Those parts pass their prose through wrapped, which fills it into lines of limited width, while
 * the fixed texts and the list of checks go in as they stand. Limits, field names, value names and
 * checks are read from the constants and tables of the program, so much of the text follows them
 * when they change. The functions here keep no state between calls, and each returns text that
 * already ends its own lines where it has to, so that the pieces can simply be added together.
 */
#include "batch/help_text.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include "batch/command_line/title_option.h"
#include "batch/command_line/value_list.h"
#include "batch/design_output.h"
#include "batch/format_text.h"
#include "batch/timing_csv_json.h"
#include "design/design_checks.h"
#include "design/design_solver.h"
#include "design/design_values.h"
#include "pictures/timing_picture.h"
#include "timings/timing_table.h"
#include "waveforms/capture_report.h"

namespace acbus {
namespace {

// The limit counts a line's indentation but not its line end, so a line of exactly 80 is allowed.
// It binds only text that goes through wrapped: the raw strings below and the lines of check_lines
// have to be kept short by other means.
constexpr std::size_t WIDTH = 80;
// The column where an option's text starts, and where the text of an item
// of its list does.
constexpr std::size_t OPTION_TEXT = 21;
// Two columns past OPTION_TEXT: an item's first line starts at 21 and its further lines at 23, so
// each new item stands out. The names of value_items start at this column as well.
constexpr std::size_t ITEM_TEXT = 23;

// A raw string printed as it stands, so each line has to be fitted by hand: the second, with its 7
// leading blanks, fills exactly 80 columns. It ends with a line end of its own, and help_text adds
// the empty line after it.
constexpr std::string_view USAGE = R"(Usage: acbus
       acbus --xtal LIST --wait LIST [--format FORMAT] [--title TEXT] [--report]
             [--explain]
       acbus --xtal LIST --wait LIST --device TIMES [--board TIMES] [--format F]
             [--tolerance T] [--xtal-max MHZ] [--title TEXT] [--explain]
       acbus --solve --xtal LIST [--wait LIST] --device TIMES [--board TIMES]
             [--format F] [--tolerance T]
       acbus --solve --wait LIST --device TIMES [--board TIMES] [--format F]
             [--tolerance T] [--xtal-max MHZ]
       acbus --xtal X --wait W --capture FILE [--channels MAP] [--sample-ns NS]
             [--format F]
       acbus --help | --version
)";

// The program's own output for these commands, run in the source tree; the
// tests run them and compare.
constexpr std::string_view WORKED_EXAMPLE = R"($ acbus -x 16 -w 0 --device @examples/eprom-150ns.txt
16 MHz, 0 wait states, times in ns
check               available  required  margin  result  mended
address access          132.5     150.0   -17.5  fail    yes
chip-enable access      132.5     150.0   -17.5  fail    yes
output enable            40.5      60.0   -19.5  fail    yes
output float             62.5      50.0    12.5  pass    no

16 MHz, 0 wait states: fail: address access, chip-enable access, output enable
$ acbus --solve -x 12,16,20 --device @examples/eprom-150ns.txt
XTAL FREQ  WAIT STATES  least margin   margin ns  needed for
   12 MHz            0  output enable        1.3
   16 MHz            1  output float        12.5  output enable
   20 MHz            1  output float         0.0  address access
$ acbus --solve -w 0,1 --device @examples/eprom-150ns.txt
WAIT STATES  fastest XTAL  least margin   margin ns  limited by
          0    12.195 MHz  output enable        0.0  output enable
          1        20 MHz  output float         0.0  output float
)";

// Also printed unwrapped. Each command has to be one the options accept: the vcd and the capture
// examples give a single crystal and a single wait-state count because both take one combination
// only, while 0-3 in the csv example stands for the four counts 0, 1, 2 and 3.
constexpr std::string_view EXAMPLES = R"(Examples:
  acbus -x 12,16,20 -w 0
  acbus -x 16 -w 0-3 --format csv
  acbus -x 16 -w 0 --device @eprom.txt --board latch=10,buffer=8
  acbus --solve -x 12,16,20 --device tACC=150,tOE=60
  acbus --solve -w 0,1 --device @eprom.txt --format csv
  acbus -x 16 -w 0 --format vcd >cycles.vcd
  acbus -x 16 -w 0 --capture bench.sr --channels ALE=D8,RD#=D9,WR#=D10
)";

std::string blanks(std::size_t count) {
    // The parentheses matter: in braces the two values would be taken for a list of characters,
    // not for a count and a fill.
    return std::string(count, ' ');
}

// Fills up to `width` but never cuts. A text already that long comes back unchanged, with no blank
// after it, so callers that need a gap ask for a width larger than their longest text.
std::string padded(std::string text, std::size_t width) {
    // The sizes are unsigned: without this test a longer text would make the difference wrap round
    // to an enormous count.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The words of `text` filled into lines of at most WIDTH columns, the first
// after `first` and each other after `next`.
std::string wrapped(std::string_view first, std::string_view next, std::string_view text) {
    // The prefix goes in as given and counts towards the width of the first line. Every result
    // ends with one line end, even for an empty text, which gives the prefix alone, so results can
    // be joined without a separator.
    std::string lines(first);
    std::size_t line_start = 0;
    bool line_has_words = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last word find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // Steps over the blank. After the last word this is one past the size, which ends the
        // loop.
        at = end + 1;
        // Two blanks in a row, or one at either end, make an empty word; passing over it keeps
        // double blanks out of the lines. Only blanks part words: a line end inside `text` would
        // be copied as part of a word and upset the count of columns.
        if (word.empty()) continue;
        // The 1 is the blank that would go before the word. With 75 columns used, a word of 4
        // gives 75 + 1 + 4 = 80 and stays; one of 5 gives 81 and starts a new line. The first word
        // of a line is taken whatever its length, so a word too long for the width stands on its
        // line whole rather than being cut. Sizes are in bytes, which equal columns only for ASCII
        // text.
        if (line_has_words && lines.size() - line_start + 1 + word.size() > WIDTH) {
            lines += '\n';
            // Taken after the line end and before the indentation, so that the indentation counts
            // towards the width of the new line.
            line_start = lines.size();
            lines += next;
            // Without this the word would get a further blank after the indentation and stand one
            // column too far right.
            line_has_words = false;
        }
        if (line_has_words) lines += ' ';
        lines += word;
        line_has_words = true;
    }
    return lines + '\n';
}

// The second line end leaves an empty line below. Where a list should follow its introduction
// directly, design_part calls wrapped itself instead.
std::string paragraph(std::string_view text) {
    return wrapped("", "", text) + '\n';
}

std::string option(std::string_view name, std::string_view text) {
    // The name is indented by 2 and filled to column 21: "  -x, --xtal LIST" takes 17 columns and
    // gets 4 blanks. A name of 19 characters or more would leave no gap before its text.
    return wrapped(padded("  " + std::string(name), OPTION_TEXT), blanks(OPTION_TEXT), text);
}

// An item of an option's list, its own lines further in.
std::string option_item(std::string_view text) {
    return wrapped(blanks(OPTION_TEXT), blanks(ITEM_TEXT), text);
}

std::string joined(std::span<const std::string_view> parts, std::string_view separator) {
    std::string text;
    for (std::string_view part : parts) {
        // An empty part is left out together with its separator: "a", "" and "b" joined by ", "
        // give "a, b". That also makes the test below sound, since `text` is empty only until the
        // first part is in.
        if (part.empty()) continue;
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// A field's words in parentheses after its name.
struct FieldNote {
    // Both members are views: the strings behind them have to live until fields_text has returned.
    std::string_view field;
    std::string_view note;
};

// Keeps the order of `fields`, whatever the order of the notes. A note is found by the exact name
// of its field, and one that matches no field is dropped without a sign, so a field renamed in its
// array has to be renamed in the notes here too.
std::string fields_text(std::span<const std::string_view> fields,
                        std::initializer_list<FieldNote> notes = {}) {
    std::string text;
    for (std::string_view field : fields) {
        if (!text.empty()) text += ", ";
        text += field;
        for (const FieldNote& n : notes)
            if (n.field == field) text += " (" + std::string(n.note) + ")";
    }
    return text;
}

// Each value of `source` on a line of its own: the name, then its meaning
// and its other names.
std::string value_items(ValueSource source) {
    // A first pass finds the longest name among the values of this source alone, so that the
    // device list and the board list are each aligned to their own names.
    std::size_t width = 0;
    for (const ValueName& value : value_names())
        if (value.source == source) width = std::max(width, value.name.size());
    // The 2 is the gap after the longest name. Were that name 10 letters long, every meaning would
    // start at column 23 + 10 + 2 = 35, and its further lines would be indented by the same 35.
    const std::size_t text_column = ITEM_TEXT + width + 2;
    std::string items;
    for (const ValueName& value : value_names()) {
        if (value.source != source) continue;
        std::string text(value.meaning);
        const std::string aliases = joined(value.aliases, ", ");
        // A value without other names gets no empty parentheses.
        if (!aliases.empty()) text += " (" + aliases + ")";
        items += wrapped(blanks(ITEM_TEXT) + padded(std::string(value.name), width + 2),
                         blanks(text_column), text);
    }
    return items;
}

// A parameter of a check by its symbol, with its bound where the timing
// table holds both bounds of that symbol ("TWHLH min").
std::string parameter_name(std::string_view label, std::span<const TimingRow> rows) {
    // The comparison is on the whole label, any padding blanks included, and the row is used at
    // once: `label` must be that of one of `rows`.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const TimingRow& r) { return r.label == label; });
    const Parameter parameter = parameter_of(*row);
    // The row itself is counted, so a count of 1 means that the symbol stands for one parameter
    // only and needs no bound to tell it apart. With both a min and a max row the count is 2, and
    // the bound is shown.
    const auto same_symbol = std::count_if(rows.begin(), rows.end(), [&](const TimingRow& r) {
        return parameter_of(r).symbol == parameter.symbol;
    });
    return same_symbol > 1 ? parameter.symbol + " " + parameter.bound : parameter.symbol;
}

// What a check compares: "TAVDV - latch - buffer >= tACC".
std::string check_formula(const DesignCheck& check, std::span<const TimingRow> rows) {
    // What is added comes before what is subtracted: the chip's parameters first, then the delays
    // added, then those taken off, and last the value required. Both lists of delays are
    // dereferenced without a test, so added_of and delays_of have to give only delays that are
    // set.
    std::string formula;
    for (std::string_view label : parameters_of(check)) {
        if (!formula.empty()) formula += " + ";
        formula += parameter_name(label, rows);
    }
    for (const std::optional<DesignValue>& delay : added_of(check))
        formula += " + " + std::string(name_of(*delay).name);
    for (const std::optional<DesignValue>& delay : delays_of(check))
        formula += " - " + std::string(name_of(*delay).name);
    return formula + " >= " + std::string(name_of(check.required).name);
}

// Every check, one a line: marked when wait states mend it, its name, and
// what it compares.
std::string check_lines() {
    // Neither a crystal nor a wait-state count is given here: the table is loaded for the labels
    // of its rows, which name the parameters in the formulas.
    TimingTable table{};
    load_timing_table(table);
    const std::span<const TimingRow> rows = parameter_rows(table);
    std::size_t width = 0;
    for (const DesignCheck& check : design_checks()) width = std::max(width, check.name.size());
    std::string lines;
    // Both marks are two characters wide, so the names line up, and the names are filled to the
    // longest plus 2 so that the formulas do too. The lines are not wrapped: a long check name or
    // formula makes its line longer than the others.
    for (const DesignCheck& check : design_checks())
        lines += std::string(mended_by_wait_states(check) ? "* " : "  ") +
                 padded(std::string(check.name), width + 2) + check_formula(check, rows) + "\n";
    return lines;
}

// "READY from address and READY from ALE": the checks made only with wait
// states above 0.
std::string checks_with_wait_states() {
    std::string names;
    std::string_view separator;
    // Counted beforehand, because the word before the last name can be chosen only when it is
    // known how many are still to come.
    std::size_t left = std::ranges::count_if(design_checks(), &DesignCheck::only_with_wait_states);
    for (const DesignCheck& check : design_checks()) {
        if (!check.only_with_wait_states) continue;
        names += std::string(separator) + std::string(check.name);
        // Chosen after a name for use before the next. With three checks `left` falls to 2, giving
        // ", ", then to 1, giving " and ": "A, B and C". What is set after the last name is not
        // used, and with no such check the result is empty.
        separator = --left == 1 ? " and " : ", ";
    }
    return names;
}

// "latch_min at most latch, buffer_min at most buffer".
std::string delay_bounds() {
    // Built from the same pairs of shortest and longest delay that DELAY_BOUNDS holds, so a pair
    // added there shows up in the text of --board without a change here.
    std::string text;
    for (const DelayBounds& bounds : DELAY_BOUNDS) {
        if (!text.empty()) text += ", ";
        text += std::string(name_of(bounds.min).name) + " at most " +
                std::string(name_of(bounds.max).name);
    }
    return text;
}

std::string batch_part() {
    // Put together beforehand because it is an item of its own below the three drawn formats: the
    // limit on wait states comes from the constant.
    const std::string drawn = "(svg, html and vcd: crystals above 0, 0 to " +
                              std::to_string(MAX_DRAWN_WAIT_STATES) + " wait states)";
    // The figures set in from constants follow them, but those written into the prose, such as the
    // 32 timings, the 37 lines or the 16777216, have to be changed by hand. The formula shown for
    // --explain is worked at 16 MHz without wait states: TOSC is 62.5 ns, so 3*TOSC is 187.5, and
    // less 55 that is 132.5, the same figure as the address access in the worked example.
    return paragraph(
               "Without arguments acbus asks for the crystal frequency and the number of wait "
               "states, shows the 32 bus AC timings of the 8XC196KC in two pages and writes "
               "them to the report file ACBUSREP in the current directory.") +
           paragraph(
               "With --xtal and --wait it computes the timings for every combination of the "
               "values given, crystals in the order given and wait states within each, and "
               "writes them to standard output, without the dialogue.") +
           option("-x, --xtal LIST", "crystal frequencies in MHz, separated by commas") +
           option("-w, --wait LIST",
                  "wait states, separated by commas; a range such as 0-3 gives each whole "
                  "number from its first end to its last (at most " +
                      std::to_string(MAX_RANGE_VALUES) +
                      ", with ends below 16777216 in magnitude)") +
           option("--format FORMAT",
                  "report: the 37 lines of the report file with LF line ends, one report "
                  "after another (the default for one combination)") +
           option_item(
               "table: one row per parameter, one column per combination (the default for "
               "several)") +
           option_item(
               "csv: a header line, then one row per parameter and combination with "
               "the fields " +
               fields_text(TIMING_FIELDS, {{"bound", "min, max or empty"}}) +
               "; lines end in CR LF") +
           option_item("json: an array of objects with the fields of csv") +
           option_item(
               "svg: a timing diagram of the read and the write cycle, true to time, every "
               "parameter a dimension arrow of its value (one combination); with --device the "
               "checks drawn under their cycle") +
           option_item(
               "html: a page with a section for each combination: the inputs, the timings "
               "with their exact values and their work, the diagram, and with --device the "
               "checks with their sums and each one's available time against the crystal") +
           option_item(
               "vcd: the read, the write and the read cycle again as a value change dump in "
               "ps, one wire per signal, for waveform viewers (one combination)") +
           option_item(drawn) +
           option("--title TEXT",
                  "with svg and html: the title that heads the page and each diagram, written "
                  "as text (at most " +
                      std::to_string(MOST_TITLE_BYTES) + " bytes of UTF-8, no control character)") +
           option("--report", "also write ACBUSREP as the dialogue does (one combination only)") +
           option("--explain",
                  "show the work in the table (then the default): under each timing its "
                  "formula and the numbers of its steps, each as the table rounds it "
                  "(\"TAVDV max = 3*TOSC - 55 + 2*TOSC*n = 187.5 - 55 + 0.0 = 132.5\"); with "
                  "--device under each check its sum, its operands with one decimal and the "
                  "exact margin; in the signs of a UTF-8 locale where it is one (table and "
                  "html only; the page always shows the work)") +
           option("--help", "show this text") + option("--version", "show the version") + "\n" +
           paragraph(
               "A long option's value may also follow an equals sign (--xtal=16), and lists "
               "given in several options add up. Each value is read as at the prompts: blanks "
               "are passed over, lower case counts as upper case, E or D starts an exponent, "
               "and &H and &O give hexadecimal and octal numbers. A value that the dialogue "
               "would refuse is a usage error, and so is one without a digit before any "
               "exponent (\"\", \".\", \"-\", \"E5\", \"&H\"), which the dialogue takes as 0.") +
           paragraph(
               "Every timing is the text the screen shows for it: one decimal, rounded half "
               "away from zero, with a \"%\" in front when it is too wide for its field (a "
               "string in json, a number otherwise). exact_ns is the shortest decimal that "
               "reads back to the computed value. The crystal and the wait states are written "
               "as the report file writes them (in json with a 0 before a leading point).");
}

std::string capture_part() {
    // The fields come from CAPTURE_FIELDS in their order there, while the channel names and file
    // kinds are plain prose that has to be kept in step with what the capture reader accepts. The
    // last "\n" sets the empty line that the options, unlike a paragraph, do not bring with them.
    return paragraph("At the bench: does a logic analyser's capture keep the limits?") +
           option("--capture FILE",
                  "check every bus cycle of FILE against the limits of one --xtal and --wait: "
                  "a VCD, a CSV with a header line (a time column in seconds or ns, or a \"; "
                  "Samplerate:\" comment, then 0 or 1 per channel) or a session zip, told "
                  "apart by content. Channels are found by name (ALE, RD#, WR#, CLKOUT, "
                  "READY, AD0-AD15, also RD_N, nRD, RD, D0-D15); ALE and RD# or WR# are "
                  "needed. Each limit passes, fails, or is unresolved when its worst margin "
                  "lies within one sample; --format table (the default), csv or json: " +
                      fields_text(CAPTURE_FIELDS) +
                      "; or svg: the worst read and write cycle as measured (the least margin, "
                      "the earliest of equals), drawn over the computed cycles from ALE's rise, "
                      "with its time in the capture and the limits it fails") +
           option("--channels MAP", "LINE=CHANNEL items separated by commas: ALE=D3,RD#=D1") +
           option("--sample-ns NS",
                  "how far an edge may lie from its time in the file, where the file's time "
                  "step is finer than its sampling") +
           "\n";
}

std::string design_part() {
    // Goes into the middle of the sentence for --solve, so it carries its parentheses but no
    // blanks at its ends.
    const std::string fewest_counts =
        "(0 to " + std::to_string(MOST_WAIT_STATES) + ", or only those of --wait)";
    const std::string slowest = khz_text(SLOWEST_CRYSTAL_KHZ) + " MHz";
    // A named string because the note on xtal_mhz below holds only a view of it. It takes its
    // figure from `slowest`, as the text of --solve does, so the two cannot disagree.
    const std::string no_crystal = "empty when even " + slowest + " fails";
    // The order carries meaning: the sentence that ends in "marked *:" has to stand directly
    // before check_lines, which sets those marks, and each list of values directly after the
    // option that introduces it. The three field lists are indented by 2 and continued at 4, and
    // each takes its names from the array of its own kind of record, so only the notes in
    // parentheses are written here.
    return paragraph(
               "Design check: does a memory meet the bus, with how many wait states, at which "
               "crystal?") +
           option("--device TIMES",
                  "the memory's data-sheet times in ns: NAME=VALUE items separated by commas, "
                  "or @FILE, a file of NAME = VALUE lines in which \"#\" starts a comment. "
                  "Names are matched without regard to case; the other names of each are in "
                  "parentheses:") +
           value_items(ValueSource::device) +
           wrapped(blanks(OPTION_TEXT), blanks(OPTION_TEXT),
                   "Given again for each memory on the bus: LABEL:TIMES or TIMES, the "
                   "label of at most 64 letters, digits, - and _, without one the file's "
                   "name without its extension for @FILE, else device, device2... A device's "
                   "TIMES may give board values, which hold for it in place of --board's.") +
           option("--board TIMES",
                  "the path between the chip and the memory, the same way: its delays, each 0 "
                  "when not given, the shortest ones (which the holds count on) each at most "
                  "the longest (" +
                      delay_bounds() + "); and what the latch and the wait-state generator need:") +
           value_items(ValueSource::board) +
           option("--solve",
                  "with --xtal: for each crystal the fewest wait states " + fewest_counts +
                      " with which every check passes; with --wait alone: for each "
                      "count the fastest crystal, to " +
                      slowest + ", up to " + khz_text(FASTEST_CRYSTAL_KHZ) + " MHz" +
                      " or --xtal-max, with which every check passes (it fails " + slowest +
                      " above); each device's answer, and with several, the bus's "
                      "(device board): the fewest with which every device passes, "
                      "or the slowest of the fastest crystals, each check after the "
                      "label of its device") +
           option("--tolerance T",
                  "the crystal's tolerance, a decimal number with ppm or % after it (100ppm, "
                  "0.5%), below 100 %: every check at a crystal f is made at the fastest of "
                  "its band, f x (1 + T) rounded once to a crystal value, which the table, "
                  "csv, json and page name; --solve answers the nominal crystal") +
           option("--xtal-max MHZ",
                  "the fastest nominal crystal that --solve --wait tries and the html page's "
                  "plots reach, in steps of 0.001 MHz "
                  "(the default " +
                      khz_text(FASTEST_CRYSTAL_KHZ) + "; at most " + khz_text(MOST_CRYSTAL_KHZ) +
                      "): the part's rated range, over which alone the formulas hold") +
           "\n" +
           wrapped("", "",
                   "Each check is made when its required value is given (" +
                       checks_with_wait_states() +
                       " only with wait states above 0), \"available >= required\", with the "
                       "chip's timings less the board's delays, a hold's plus the shortest "
                       "delay on its path; more wait states mend the checks marked *:") +
           check_lines() + "\n" +
           wrapped("", "",
                   "Every comparison is exact, on the computed values. The table (the default) "
                   "shows the times in ns with one decimal, a failing margin rounded away from "
                   "zero, and whether wait states mend the check; csv and json carry the "
                   "shortest decimal that reads back to the same binary64:") +
           wrapped("  checks: ", "    ",
                   fields_text(CHECK_FIELDS, {{"result", "pass or fail"},
                                              {"mended_by_wait_states", "yes or no"},
                                              {"device", "the device's label"},
                                              {"xtal_worst_mhz", "the crystal checked"}})) +
           wrapped("  --solve --xtal: ", "    ",
                   fields_text(FEWEST_WAIT_STATES_FIELDS,
                               {{"wait_states", "empty when no count passes"},
                                {"check", "the least margin there, or the failing one"},
                                {"needed_for",
                                 "the least margin of the failing checks at the count tried "
                                 "before, empty at the first"},
                                {"device", "board on the bus's answer"},
                                {"xtal_worst_mhz", "the crystal checked"}})) +
           wrapped("  --solve --wait: ", "    ",
                   fields_text(FASTEST_CRYSTAL_FIELDS,
                               {{"xtal_mhz", no_crystal},
                                {"check", "the least margin there"},
                                {"limited_by",
                                 "the least margin of the failing checks 0.001 MHz faster, or "
                                 "crystal limit at the bound"},
                                {"device", "the same"},
                                {"xtal_worst_mhz", "the crystal checked"}})) +
           "\n";
}

}  // namespace

std::string help_text() {
    // The chain starts from a std::string because a string_view cannot be added to a literal. The
    // worked example's first command ends with status 1 because checks fail in it: address access
    // has 132.5 ns of the 150.0 required, a margin of -17.5. That agrees with the list of exit
    // statuses that follows, and a change to either has to keep them in agreement.
    return std::string(USAGE) + "\n" + batch_part() + capture_part() + design_part() +
           wrapped("", "",
                   "A worked example, on the example EPROM of the source tree (150 ns access, "
                   "60 ns output enable, 50 ns float); the first ends with status 1:") +
           std::string(WORKED_EXAMPLE) + "\n" +
           paragraph(
               "Exit status: 0 on success; 1 when a design check fails, a question of "
               "--solve has no answer or a capture fails a limit; 2 for a usage error; 3 when "
               "a combination cannot be computed (a frequency of 0 gives \"Division by "
               "zero\"), with nothing on standard output, when the report file or standard "
               "output cannot be written, or when a capture cannot be read. The dialogue ends with "
               "0; 2 when the terminal is smaller than 40 "
               "columns by 24 lines; 3 after a run-time error or a break. Anywhere, a fault "
               "with no message of its own (no memory left) gives one line and status 3.") +
           std::string(EXAMPLES) + "\n" + "The manual page is the whole reference: man acbus\n";
}

}  // namespace acbus
