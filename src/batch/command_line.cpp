/*
 * Turns the program's arguments into one CommandLine: an action and, for a batch run, the request
 * with its lists, format and design values. The arguments are read once from left to right, and
 * the first fault found ends the reading with a usage error. Rules that involve several options
 * wait until the loop is over, because options may come in any order. Only then is the default
 * format chosen, and the picture rules are tested last because they depend on that format. The
 * help and version texts are kept here too and handed out as views.
 */
#include "batch/command_line.h"

#include <optional>

#include "batch/design_value_list.h"
#include "batch/value_list.h"
#include "pictures/timing_picture.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// A raw string, so quotes and backslashes need no escape, but a closing parenthesis directly
// followed by a double quote would end it early. The text begins right after the opening
// parenthesis so that no blank line comes first. The option names, format names and default
// formats it states are written out again in the code below and have to be changed in both places.
constexpr std::string_view HELP = R"(Usage: acbus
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

// The three pieces are joined by the compiler, so ACBUS_VERSION must be a macro that expands to a
// string literal.
constexpr std::string_view VERSION = "acbus " ACBUS_VERSION "\n";

// Starts with a blank because it is appended directly to a finished message.
constexpr std::string_view SEE_HELP = " (see acbus --help)";

// Starts from a new CommandLine, so whatever was read before the fault is dropped. The message
// carries neither program name nor line end, since run_without_dialogue adds both when it prints
// it.
CommandLine usage_error(std::string message) {
    CommandLine command;
    command.action = CommandLine::Action::usage_error;
    command.usage_error = std::move(message);
    return command;
}

// For the actions that need no further data: the dialogue, the help and the version. The batch
// request in the result stays at its defaults.
CommandLine answer(CommandLine::Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

// The match is exact, so "CSV" or an empty name gives no format, which read_command_line reports
// as an unknown one. A new format needs a line here and a place in the messages that list the
// choices.
std::optional<OutputFormat> format_named(std::string_view name) {
    if (name == "report") return OutputFormat::report;
    if (name == "table") return OutputFormat::table;
    if (name == "csv") return OutputFormat::csv;
    if (name == "json") return OutputFormat::json;
    if (name == "svg") return OutputFormat::svg;
    if (name == "html") return OutputFormat::html;
    return std::nullopt;
}

// The options that take a value, by their long name.
enum class Valued { xtal, wait, format, device, board };

// One option as recognised, before its value has been read. The views point into the arguments or
// at literals, so the arguments must outlive it. An attached value that is empty, as in "--xtal=",
// differs from none at all: it counts as the value, and the next argument is not taken.
struct Option {
    Valued kind;
    std::string_view spelled;                  // as given, for messages
    std::optional<std::string_view> attached;  // the value after "=", if any
};

// Short options match only as a whole argument, so "-x16" and "-x=16" are both unknown. A long one
// matches alone or with an equals sign directly after its name. An empty result means that the
// argument is none of the options that take a value.
std::optional<Option> valued_option(std::string_view argument) {
    if (argument == "-x") return Option{Valued::xtal, argument, std::nullopt};
    if (argument == "-w") return Option{Valued::wait, argument, std::nullopt};
    for (auto [name, kind] : {std::pair{std::string_view("--xtal"), Valued::xtal},
                              std::pair{std::string_view("--wait"), Valued::wait},
                              std::pair{std::string_view("--format"), Valued::format},
                              std::pair{std::string_view("--device"), Valued::device},
                              std::pair{std::string_view("--board"), Valued::board}}) {
        if (argument == name) return Option{kind, name, std::nullopt};
        // The equals sign is required so that "--xtal16" does not pass for --xtal. For "--xtal=16"
        // the name has 6 characters, index 6 holds the sign, and the value "16" starts at 7. The
        // length is compared first because indexing at the end of a string_view is not allowed.
        if (argument.starts_with(name) && argument.size() > name.size() &&
            argument[name.size()] == '=')
            return Option{kind, name, argument.substr(name.size() + 1)};
    }
    return std::nullopt;
}

// Looks through the table of value names for a device value that is set. The device_given flag
// tells only that the option was used, and board values do not count here, although both kinds
// share one set.
bool any_device_value(const DesignValues& values) {
    for (const ValueName& name : value_names())
        if (name.source == ValueSource::device && values[name.value]) return true;
    return false;
}

// What a design check or a question to the solver needs of the other options.
std::optional<std::string> design_request_error(const BatchRequest& batch, bool xtal_given,
                                                bool wait_given,
                                                std::optional<OutputFormat> format) {
    // The tests run from the most basic need to the finer conflicts, and the first that fails
    // gives the message. The format is passed as the user gave it, not yet defaulted, so that a
    // report format is refused only when it was asked for.
    const DesignRequest& design = batch.design;
    // Reached with --solve or --board but no --device; when both were given the message names
    // --solve.
    if (!design.device_given)
        return std::string(design.solve ? "--solve" : "--board") + " needs --device" +
               std::string(SEE_HELP);
    if (!any_device_value(design.values)) return "--device gives no value";
    // The conditional binds more loosely than the logical operators, so there are two separate
    // conditions. The solver is refused only when both lists are absent, as "--solve -x 16" leaves
    // the wait states to be found; a plain check is refused when either is absent.
    if (design.solve ? !xtal_given && !wait_given : !xtal_given || !wait_given)
        return std::string(design.solve ? "--solve needs --xtal, --wait or both"
                                        : "a design check needs both --xtal and --wait") +
               std::string(SEE_HELP);
    if (batch.write_report_file) return std::string("--report does not go with --device");
    // An empty optional compares unequal to any value, so a run without --format passes this test
    // and the one below.
    if (format == OutputFormat::report)
        return std::string(
            "--format report does not go with --device: table, csv, json, svg or html");
    // The solver's answers come only as table, csv or json, so both picture formats are refused
    // here, before picture_error looks at lists of which one may not have been given.
    if (design.solve && (format == OutputFormat::svg || format == OutputFormat::html))
        return "--format " + std::string(format == OutputFormat::svg ? "svg" : "html") +
               " does not go with --solve: table, csv or json";
    return std::nullopt;
}

// The first combination a picture cannot show, named by its value.
std::optional<std::string> undrawable(const BatchRequest& batch, MessageCharset charset) {
    std::optional<std::string> error;
    for_each_value(batch.xtal_mhz, [&](Single xtal) {
        for_each_value(batch.wait_states, [&](Single wait) {
            // The walk over a value list cannot be stopped from inside, so the remaining pairs are
            // passed over once an error is held. This keeps the message on the first pair in
            // order, with crystals outermost: for -x 12,16 -w 0,1 the order is 12 with 0, 12 with
            // 1, 16 with 0, 16 with 1.
            if (error) return;
            // not_drawable gives the text of what is needed, which is put into the middle of the
            // sentence; an empty result means that the pair can be drawn.
            if (auto needs = not_drawable(xtal, wait))
                error = "a picture needs " + *needs + ", not --xtal " +
                        quoted(free_format_trimmed(xtal), charset) + " --wait " +
                        quoted(free_format_trimmed(wait), charset);
        });
    });
    return error;
}

// What the pictures need: one combination for an SVG, and combinations each
// of them can draw.
std::optional<std::string> picture_error(const BatchRequest& batch, MessageCharset charset) {
    // Reads batch.format, so it must be called after the default has been filled in. The other
    // formats have no limits of this kind and leave at once.
    if (batch.format != OutputFormat::svg && batch.format != OutputFormat::html)
        return std::nullopt;
    // The product is 1 only when each list has a single value. An HTML page may hold several
    // combinations, so it skips this test, and each of them is checked below.
    if (batch.format == OutputFormat::svg && batch.xtal_mhz.count * batch.wait_states.count != 1)
        return std::string("--format svg takes one crystal and one wait-state value");
    return undrawable(batch, charset);
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& arguments,
                              const ArgumentSources& sources) {
    // Only an entirely empty command line starts the dialogue; a single flag such as --report
    // already makes it a batch run, with that run's requirements.
    if (arguments.empty()) return answer(CommandLine::Action::dialogue);
    CommandLine command;
    command.action = CommandLine::Action::batch;
    BatchRequest& batch = command.batch;
    bool xtal_given = false;
    bool wait_given = false;
    std::optional<OutputFormat> format;
    // The index is also advanced inside the body when an option takes the following argument as
    // its value.
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string_view argument = arguments[next];
        // Answered as soon as it is reached, whatever follows: "--help --bogus" shows the help,
        // while "--bogus --help" is a usage error because the unknown argument comes first.
        if (argument == "--help") return answer(CommandLine::Action::help);
        if (argument == "--version") return answer(CommandLine::Action::version);
        // The flags without a value are compared as whole arguments, so "--report=yes" falls
        // through to the unknown arguments. Giving a flag twice changes nothing.
        if (argument == "--report") {
            batch.write_report_file = true;
            continue;
        }
        if (argument == "--solve") {
            batch.design.solve = true;
            continue;
        }
        const std::optional<Option> option = valued_option(argument);
        if (!option)
            return usage_error("unknown argument " + quoted(argument, sources.charset) +
                               std::string(SEE_HELP));
        std::string_view value;
        if (option->attached) {
            value = *option->attached;
        } else if (next + 1 < arguments.size()) {
            // The following argument is taken whatever it looks like, so in "-w --help" the text
            // "--help" is the value of -w and no help is shown. Stepping the index here keeps the
            // loop from reading the value as an option of its own.
            value = arguments[++next];
        } else {
            return usage_error(std::string(option->spelled) + " needs a value" +
                               std::string(SEE_HELP));
        }
        std::optional<std::string> error;
        switch (option->kind) {
            case Valued::xtal:
                // Noted apart from the list itself, because the rules after the loop ask whether
                // the option was given. Repeated options pass the same list, so their values add
                // up.
                xtal_given = true;
                error = add_value_list(option->spelled, value, sources.charset, batch.xtal_mhz);
                break;
            case Valued::wait:
                wait_given = true;
                error = add_value_list(option->spelled, value, sources.charset, batch.wait_states);
                break;
            case Valued::format:
                // Unlike the lists, a format does not add up: the last --format given counts. An
                // unknown name is an error at once, even if a later one would be known.
                format = format_named(value);
                if (!format)
                    error = "unknown format " + quoted(value, sources.charset) +
                            ": report, table, csv, json, svg or html";
                break;
            case Valued::device:
                // Set before the value is read, so that the option counts as given even when it
                // turns out to hold no device value; design_request_error then has a message of
                // its own for that.
                batch.design.device_given = true;
                // Device and board values go into the same set, and the source passed along tells
                // the reader which of the two options it is working for.
                error = read_design_values(option->spelled, ValueSource::device, value, sources,
                                           batch.design.values);
                break;
            case Valued::board:
                batch.design.board_given = true;
                error = read_design_values(option->spelled, ValueSource::board, value, sources,
                                           batch.design.values);
                break;
        }
        // The one exit for a fault in any option's value; the cases above only fill in the error.
        if (error) return usage_error(*error);
    }
    // Any one of the three options makes this a design request, even --board alone, so that a
    // missing --device is reported instead of the option being ignored.
    if (batch.design.device_given || batch.design.board_given || batch.design.solve) {
        std::optional<std::string> error =
            design_request_error(batch, xtal_given, wait_given, format);
        if (error) return usage_error(*error);
        // Tested after the loop because a delay's min and max may come from different --board
        // options in either order.
        if (auto bounds = delay_bounds_error(batch.design.values)) return usage_error(*bounds);
        // A design run defaults to the table for any number of combinations, since its report
        // format is refused above. It must be set before picture_error, which reads it.
        batch.format = format.value_or(OutputFormat::table);
        if (auto unfit = picture_error(batch, sources.charset)) return usage_error(*unfit);
        return command;
    }
    // Without a design request there is nothing to solve for, so both lists are needed.
    if (!xtal_given || !wait_given)
        return usage_error("a run without the dialogue needs both --xtal and --wait" +
                           std::string(SEE_HELP));
    // Each crystal is paired with each wait state: -x 12,16,20 -w 0-3 makes 3 times 4, or 12
    // combinations. The number decides both whether --report is allowed and which format is the
    // default.
    const std::uint64_t combinations = batch.xtal_mhz.count * batch.wait_states.count;
    if (batch.write_report_file && combinations != 1)
        return usage_error("--report takes one crystal and one wait-state value");
    // One combination gives the report and several give the table, but a format that was asked for
    // is kept, so several reports can follow one another. Neither default is a picture, so the
    // test below can refuse only a format that was given.
    batch.format = format.value_or(combinations == 1 ? OutputFormat::report : OutputFormat::table);
    if (auto error = picture_error(batch, sources.charset)) return usage_error(*error);
    return command;
}

// The view refers to a constant that lasts for the whole run, so the caller may keep it.
std::string_view help_text() {
    return HELP;
}

std::string_view version_text() {
    return VERSION;
}

}  // namespace acbus
