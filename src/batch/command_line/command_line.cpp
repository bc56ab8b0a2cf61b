/*
 * Turns the program's arguments into one CommandLine: an action, plus either a filled batch
 * request or the message of a usage error. A single left-to-right pass stores each option as it is
 * met and checks only what its own value can show. Rules that involve several options wait until
 * the pass is over, because options may come in any order. The request then takes one of three
 * routes, tried in this order: a capture, a design check or solver question, or plain timings.
 * Each route settles the output format first and only then runs the checks that read it. The
 * helpers return an empty optional for "no objection", and the first message returned ends the
 * work.
 */
#include "batch/command_line/command_line.h"

#include <optional>

#include "batch/command_line/crystal_options.h"
#include "batch/command_line/design_options.h"
#include "batch/command_line/title_option.h"
#include "batch/command_line/value_list.h"
#include "pictures/timing_picture.h"
#include "print/number_text.h"
#include "waveforms/channel_roles.h"

namespace acbus {
namespace {

// ACBUS_VERSION has to expand to a string literal, since it is joined to its neighbours by literal
// concatenation. The line break is part of the text.
constexpr std::string_view VERSION = "acbus " ACBUS_VERSION "\n";

// Starts with a space because it is appended straight after a message. It is wrapped in
// std::string at each use, as C++20 has no + for a string and a string_view.
constexpr std::string_view SEE_HELP = " (see acbus --help)";

constexpr std::string_view TITLE_WITHOUT_PICTURE = "--title goes with --format svg or html";

// Builds a fresh CommandLine instead of marking the one being filled, so a half-read request never
// travels with an error.
CommandLine usage_error(std::string message) {
    CommandLine command;
    command.action = CommandLine::Action::usage_error;
    command.usage_error = std::move(message);
    return command;
}

// Serves the actions that need no request; whatever had been read before --help or --version is
// left behind.
CommandLine answer(CommandLine::Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

// The match is exact and case-sensitive, so "CSV" gives nullopt and the caller words the error. A
// new format also has to be added to format_name and to the list in the "unknown format" message.
std::optional<OutputFormat> format_named(std::string_view name) {
    if (name == "report") return OutputFormat::report;
    if (name == "table") return OutputFormat::table;
    if (name == "csv") return OutputFormat::csv;
    if (name == "json") return OutputFormat::json;
    if (name == "svg") return OutputFormat::svg;
    if (name == "html") return OutputFormat::html;
    if (name == "vcd") return OutputFormat::vcd;
    return std::nullopt;
}

// The options that take a value, by their long name.
enum class Valued {
    xtal,
    wait,
    format,
    device,
    board,
    tolerance,
    xtal_max,
    capture,
    channels,
    sample_ns,
    title
};

struct Option {
    Valued kind;
    std::string_view spelled;                  // as given, for messages
    // Empty and absent differ: "--title=" attaches an empty value and leaves the next argument
    // alone, while "--title" attaches nothing and takes the next argument as its value.
    std::optional<std::string_view> attached;  // the value after "=", if any
};

// Splits an argument into option and value without judging the value. The short forms match only
// as whole arguments, so "-x8" and "-x=8" are not recognised. For a long option `spelled` is the
// bare name: "--xtal=8" yields "--xtal" with "8" attached.
std::optional<Option> valued_option(std::string_view argument) {
    if (argument == "-x") return Option{Valued::xtal, argument, std::nullopt};
    if (argument == "-w") return Option{Valued::wait, argument, std::nullopt};
    for (auto [name, kind] : {std::pair{std::string_view("--xtal"), Valued::xtal},
                              std::pair{std::string_view("--wait"), Valued::wait},
                              std::pair{std::string_view("--format"), Valued::format},
                              std::pair{std::string_view("--device"), Valued::device},
                              std::pair{std::string_view("--board"), Valued::board},
                              std::pair{std::string_view("--tolerance"), Valued::tolerance},
                              std::pair{std::string_view("--xtal-max"), Valued::xtal_max},
                              std::pair{std::string_view("--capture"), Valued::capture},
                              std::pair{std::string_view("--channels"), Valued::channels},
                              std::pair{std::string_view("--sample-ns"), Valued::sample_ns},
                              std::pair{std::string_view("--title"), Valued::title}}) {
        if (argument == name) return Option{kind, name, std::nullopt};
        // The "=" must follow the name directly, which keeps options with a common beginning
        // apart. "--xtal-max=20" also starts with "--xtal", but the character after that is "-",
        // so the loop goes on to "--xtal-max". The order of the table therefore does not matter.
        if (argument.starts_with(name) && argument.size() > name.size() &&
            argument[name.size()] == '=')
            return Option{kind, name, argument.substr(name.size() + 1)};
    }
    return std::nullopt;
}

// Looks only at values whose source is the device, so a board value found among them would not
// count as the device giving something.
bool any_device_value(const DesignValues& values) {
    for (const ValueName& name : value_names())
        if (name.source == ValueSource::device && values[name.value]) return true;
    return false;
}

// What a design check or a question to the solver needs of the other options.
std::optional<std::string> design_request_error(const BatchRequest& batch, bool xtal_given,
                                                bool wait_given, std::optional<OutputFormat> format,
                                                MessageCharset charset) {
    const DesignRequest& design = batch.design;
    // The caller comes here only when at least one of the five design options was given. Without
    // --device one of the other four must be present, so --xtal-max can be named by elimination
    // once the first three are ruled out.
    if (!design.device_given)
        return std::string(design.solve             ? "--solve"
                           : design.board_given     ? "--board"
                           : design.tolerance_given ? "--tolerance"
                                                    : "--xtal-max") +
               " needs --device" + std::string(SEE_HELP);
    // With a single device the label adds nothing to the message; with several it tells the user
    // which one is empty.
    for (const DesignDevice& device : design.devices)
        if (!any_device_value(device.values))
            return design.devices.size() == 1
                       ? std::string("--device gives no value")
                       : "--device " + quoted(device.label, charset) + " gives no value";
    // The solver can look for whichever of the two is left out, so it needs at least one. A check
    // has nothing to look for and needs both. The conditional binds more loosely than && and ||,
    // so each side is a complete test.
    if (design.solve ? !xtal_given && !wait_given : !xtal_given || !wait_given)
        return std::string(design.solve ? "--solve needs --xtal, --wait or both"
                                        : "a design check needs both --xtal and --wait") +
               std::string(SEE_HELP);
    if (batch.write_report_file) return std::string("--report does not go with --device");
    // The bound reaches only a search for the fastest crystal: the solver's,
    // and the one behind each plot of the page.
    if (design.xtal_max_given && !(design.solve && !xtal_given) && format != OutputFormat::html)
        return std::string("--xtal-max goes with --solve --wait alone or --format html");
    // `format` is still the option as typed. An unset optional equals no format, so leaving out
    // --format passes here and becomes a table later.
    if (format == OutputFormat::report)
        return std::string(
            "--format report does not go with --device: table, csv, json, svg or html");
    if (design.solve && (format == OutputFormat::svg || format == OutputFormat::html))
        return "--format " + std::string(format == OutputFormat::svg ? "svg" : "html") +
               " does not go with --solve: table, csv or json";
    return std::nullopt;
}

// The last device's label, when an earlier one has it too.
std::optional<std::string> label_taken(const std::vector<DesignDevice>& devices,
                                       MessageCharset charset) {
    // Needs a non-empty list, which holds because the caller has just appended the device.
    const std::string& label = devices.back().label;
    // Comparing the last label alone is enough, since this runs after each --device and the
    // earlier labels have already been compared with one another. Writing d + 1 < size() leaves
    // the last device out, so it is not compared with itself.
    for (std::size_t d = 0; d + 1 < devices.size(); ++d)
        if (devices[d].label == label)
            return "--device label " + quoted(label, charset) + " is given twice";
    return std::nullopt;
}

// The board's values that a device does not give itself.
void add_board(const DesignValues& board, DesignValues& device) {
    // A value the device already has wins over the board's. Entries that neither side gives stay
    // unset.
    for (const ValueName& name : value_names())
        if (name.source == ValueSource::board && !device[name.value] && board[name.value])
            device[name.value] = board[name.value];
}

// A device as a message names it: by its label when there are several.
std::string device_named(const DesignRequest& design, const DesignDevice& device,
                         MessageCharset charset) {
    return design.devices.size() == 1 ? std::string("--device")
                                      : "--device " + quoted(device.label, charset);
}

// The first combination a picture cannot show, named by its value.
std::optional<std::string> undrawable(const BatchRequest& batch, MessageCharset charset) {
    // Tries the wait states for one crystal before moving to the next. With crystals 8 and 10 and
    // wait states 0 and 1 the order is 8/0, 8/1, 10/0, 10/1, and the message names the first pair
    // that fails.
    std::optional<std::string> error;
    for_each_value(batch.xtal_mhz, [&](Single xtal) {
        for_each_value(batch.wait_states, [&](Single wait) {
            // The callback returns nothing that could end the walk, so later pairs are skipped
            // here. Without this line a later failure would overwrite the first.
            if (error) return;
            if (auto needs = not_drawable(xtal, wait))
                error = "a picture needs " + *needs + ", not --xtal " +
                        quoted(free_format_trimmed(xtal), charset) + " --wait " +
                        quoted(free_format_trimmed(wait), charset);
        });
    });
    return error;
}

// What the pictures need: one combination for an SVG, and combinations each
// of them can draw. Only a picture or a page has a title to set.
std::optional<std::string> picture_error(const BatchRequest& batch, MessageCharset charset) {
    // Reads batch.format, so the caller must have replaced an omitted --format by its default
    // before this runs.
    if (batch.title && batch.format != OutputFormat::svg && batch.format != OutputFormat::html)
        return std::string(TITLE_WITHOUT_PICTURE);
    // Text formats leave here with any number of combinations; the limits below concern drawing
    // only.
    if (batch.format != OutputFormat::svg && batch.format != OutputFormat::html &&
        batch.format != OutputFormat::vcd)
        return std::nullopt;
    // A page can hold several pictures, but an SVG or a VCD holds one combination. The product is
    // 1 only when both lists have exactly one value: 1 crystal with 2 wait states gives 2 and is
    // refused.
    if (batch.format != OutputFormat::html && batch.xtal_mhz.count * batch.wait_states.count != 1)
        return "--format " + std::string(batch.format == OutputFormat::svg ? "svg" : "vcd") +
               " takes one crystal and one wait-state value";
    return undrawable(batch, charset);
}

// --sample-ns: a decimal number of ns above 0, to 1 fs at most.
std::optional<std::string> sample_ns_error(std::string_view value, MessageCharset charset) {
    std::size_t digits = 0;
    std::size_t decimals = 0;
    bool point = false;
    bool nonzero = false;
    for (char c : value) {
        // Only the first point is taken here. A second one is neither this nor a digit, so "1.2.3"
        // falls through to the last branch.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            decimals += point;
            nonzero = nonzero || c != '0';
        } else {
            // Setting the count back to 0 marks the whole value as malformed, so the test below
            // needs no separate flag. A sign or an exponent, as in "-1" or "1e3", ends here.
            digits = 0;
            break;
        }
    }
    // An empty value and a lone "." have no digits, and "0.00" has no nonzero one. "0.5" counts 2
    // digits and 1 decimal and passes; "0.1234567" has 7 decimals and fails. Leading zeros count
    // towards the 15 digits.
    if (digits == 0 || !nonzero || decimals > 6 || digits > 15)
        return "--sample-ns takes a time in ns above 0, to at most 6 decimals, not " +
               quoted(value, charset);
    return std::nullopt;
}

// What checking a capture needs of the other options.
std::optional<std::string> capture_request_error(const BatchRequest& batch, bool xtal_given,
                                                 bool wait_given,
                                                 std::optional<OutputFormat> format) {
    const CaptureRequest& capture = batch.capture;
    // Leaves out --tolerance and --xtal-max, which have a message of their own further down when a
    // capture is given.
    const bool design = batch.design.device_given || batch.design.board_given || batch.design.solve;
    // This function also runs when there is no capture: it turns away options that depend on one,
    // and the uses of vcd that no other check refuses.
    if (!capture.given) {
        if (!capture.channels.empty() || !capture.sample_ns.empty())
            return std::string(capture.channels.empty() ? "--sample-ns" : "--channels") +
                   " needs --capture" + std::string(SEE_HELP);
        if (format == OutputFormat::vcd && design)
            return std::string("--format vcd does not go with --device, --board or --solve");
        if (format == OutputFormat::vcd && batch.write_report_file)
            return std::string("--format vcd does not go with --report");
        return std::nullopt;
    }
    if (design || batch.write_report_file)
        return std::string("--capture does not go with --device, --board, --solve or --report");
    if (batch.design.tolerance_given || batch.design.xtal_max_given)
        return std::string("--capture does not go with --tolerance or --xtal-max");
    // The two flags catch an option that was never typed, and the product catches lists with
    // several values. Past this point there is exactly one combination to check the capture
    // against.
    if (!xtal_given || !wait_given || batch.xtal_mhz.count * batch.wait_states.count != 1)
        return "--capture takes one crystal and one wait-state value (--xtal and --wait)" +
               std::string(SEE_HELP);
    if (format && *format != OutputFormat::table && *format != OutputFormat::csv &&
        *format != OutputFormat::json && *format != OutputFormat::svg)
        return std::string("--capture writes its report as table, csv, json or svg");
    if (!capture.channels.empty()) {
        // The map is read only for its error and then dropped, so a malformed --channels is
        // reported while the arguments are still being read. The text itself stays in the request.
        const ChannelMap map = read_channel_map(capture.channels);
        if (!map.error.empty()) return map.error;
    }
    return std::nullopt;
}

std::string_view format_name(OutputFormat format) {
    switch (format) {
        case OutputFormat::report:
            return "report";
        case OutputFormat::table:
            return "table";
        case OutputFormat::csv:
            return "csv";
        case OutputFormat::json:
            return "json";
        case OutputFormat::svg:
            return "svg";
        case OutputFormat::vcd:
            return "vcd";
        case OutputFormat::html:
            // Leaves the switch for the final return, so control cannot run off the end of the
            // function. With no default label, a compiler can warn when a new format has no case.
            break;
    }
    return "html";
}

// The work is shown in the table and on the page, which shows it always; a
// script's formats and the solver's answers have no place for it.
std::optional<std::string> explain_error(const BatchRequest& batch) {
    // Without --explain there is nothing to object to, so each route can call this
    // unconditionally. As batch.format is compared below, the default must already be in place.
    if (!batch.explain) return std::nullopt;
    if (batch.capture.given) return std::string("--explain does not go with --capture");
    if (batch.design.solve) return std::string("--explain does not go with --solve");
    if (batch.format != OutputFormat::table && batch.format != OutputFormat::html)
        return "--explain does not go with --format " + std::string(format_name(batch.format)) +
               ": table or html";
    return std::nullopt;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& arguments,
                              const ArgumentSources& sources) {
    // Only a completely empty list starts the dialogue; a lone --explain, for example, is a batch
    // run and fails for want of --xtal and --wait.
    if (arguments.empty()) return answer(CommandLine::Action::dialogue);
    CommandLine command;
    command.action = CommandLine::Action::batch;
    BatchRequest& batch = command.batch;
    bool xtal_given = false;
    bool wait_given = false;
    // Kept apart from batch.format, which starts as report and could not show whether --format was
    // typed. The checks and the defaults after the loop depend on that difference.
    std::optional<OutputFormat> format;
    // Collected on its own and merged after the loop, so --board reaches every device wherever it
    // stands among the arguments.
    DesignValues board;
    int unlabelled = 0;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string_view argument = arguments[next];
        if (argument == "--help") return answer(CommandLine::Action::help);
        if (argument == "--version") return answer(CommandLine::Action::version);
        if (argument == "--report") {
            batch.write_report_file = true;
            continue;
        }
        if (argument == "--explain") {
            batch.explain = true;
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
            // Steps past the value so that the loop does not read it as an option. The next
            // argument is taken whatever it looks like: in "--title --help" the second word is the
            // title, and no help is shown.
            value = arguments[++next];
        } else {
            return usage_error(std::string(option->spelled) + " needs a value" +
                               std::string(SEE_HELP));
        }
        std::optional<std::string> error;
        switch (option->kind) {
            case Valued::xtal:
                xtal_given = true;
                error = add_value_list(option->spelled, value, sources.charset, batch.xtal_mhz);
                break;
            case Valued::wait:
                wait_given = true;
                error = add_value_list(option->spelled, value, sources.charset, batch.wait_states);
                break;
            case Valued::format:
                // A later --format replaces an earlier one, unlike --tolerance and --xtal-max,
                // which refuse to be repeated.
                format = format_named(value);
                if (!format)
                    error = "unknown format " + quoted(value, sources.charset) +
                            ": report, table, csv, json, svg, html or vcd";
                break;
            case Valued::device:
                batch.design.device_given = true;
                // The device is appended first and filled in place, which is why label_taken can
                // find it at the back. If reading fails, the unfinished entry goes with the
                // request, since usage_error starts from a new one.
                error = read_device(option->spelled, value, unlabelled, sources,
                                    batch.design.devices.emplace_back());
                if (!error) error = label_taken(batch.design.devices, sources.charset);
                break;
            case Valued::board:
                batch.design.board_given = true;
                error =
                    read_design_values(option->spelled, ValueSource::board, value, sources, board);
                break;
            case Valued::tolerance:
                // Tested before the flag is set, so the first use passes and the second is
                // refused. There is a single tolerance, and a repeat would have to replace it.
                if (batch.design.tolerance_given)
                    return usage_error(std::string(option->spelled) + " is given twice");
                batch.design.tolerance_given = true;
                error = read_tolerance(option->spelled, value, sources.charset,
                                       batch.design.search.tolerance);
                break;
            case Valued::xtal_max:
                if (batch.design.xtal_max_given)
                    return usage_error(std::string(option->spelled) + " is given twice");
                batch.design.xtal_max_given = true;
                error = read_xtal_max(option->spelled, value, sources.charset,
                                      batch.design.search.fastest_khz);
                break;
            case Valued::capture:
                batch.capture.given = true;
                batch.capture.path = std::string(value);
                break;
            case Valued::channels:
                batch.capture.channels = std::string(value);
                break;
            case Valued::sample_ns:
                batch.capture.sample_ns = std::string(value);
                error = sample_ns_error(value, sources.charset);
                break;
            case Valued::title:
                error = title_error(value, sources.charset);
                // Stores a view, not a copy, unlike the path and channels of a capture. The text
                // behind the arguments must outlive the returned CommandLine.
                batch.title = value;
                break;
        }
        if (error) return usage_error(*error);
    }
    batch.charset = sources.charset;
    // Comes before the choice of route and before any default format. The design route relies on
    // it to have refused vcd already, as design_request_error does not look for that format.
    if (auto error = capture_request_error(batch, xtal_given, wait_given, format))
        return usage_error(*error);
    if (batch.capture.given) {
        if (batch.title) return usage_error(std::string(TITLE_WITHOUT_PICTURE));
        // Has to precede picture_error and explain_error, which would otherwise judge the initial
        // report format in place of the one that will be written.
        batch.format = format.value_or(OutputFormat::table);
        if (auto unfit = picture_error(batch, sources.charset)) return usage_error(*unfit);
        batch.capture.open = sources.open_capture;
        batch.capture.charset = sources.charset;
        if (auto unexplained = explain_error(batch)) return usage_error(*unexplained);
        return command;
    }
    // Any one design option leads here, even a lone --tolerance, so that design_request_error can
    // say that --device is lacking instead of the option being ignored.
    if (batch.design.device_given || batch.design.board_given || batch.design.solve ||
        batch.design.tolerance_given || batch.design.xtal_max_given) {
        std::optional<std::string> error =
            design_request_error(batch, xtal_given, wait_given, format, sources.charset);
        if (error) return usage_error(*error);
        // Checked before the merge, so that an error within the board's values is blamed on
        // --board and not on the first device that takes them over.
        if (auto bounds = delay_bounds_error("--board", board)) return usage_error(*bounds);
        for (DesignDevice& device : batch.design.devices) {
            add_board(board, device.values);
            // Checked again after the merge, because the device's own values and the ones filled
            // in from the board now stand together for the first time.
            if (auto bounds = delay_bounds_error(
                    device_named(batch.design, device, sources.charset), device.values))
                return usage_error(*bounds);
        }
        batch.format = format.value_or(OutputFormat::table);
        if (auto unexplained = explain_error(batch)) return usage_error(*unexplained);
        if (auto unfit = picture_error(batch, sources.charset)) return usage_error(*unfit);
        return command;
    }
    if (!xtal_given || !wait_given)
        return usage_error("a run without the dialogue needs both --xtal and --wait" +
                           std::string(SEE_HELP));
    // Two crystals with four wait states make 2 * 4 = 8 combinations. Both options are known to be
    // given by now.
    const std::uint64_t combinations = batch.xtal_mhz.count * batch.wait_states.count;
    if (batch.write_report_file && combinations != 1)
        return usage_error("--report takes one crystal and one wait-state value");
    // One combination gives the report and several give the table. --explain also turns a single
    // one into a table, because explain_error would refuse the report: "-x 8 -w 0" defaults to
    // report, and the same with --explain to table.
    batch.format = format.value_or(combinations == 1 && !batch.explain ? OutputFormat::report
                                                                       : OutputFormat::table);
    if (auto unexplained = explain_error(batch)) return usage_error(*unexplained);
    if (auto error = picture_error(batch, sources.charset)) return usage_error(*error);
    return command;
}

// The view refers to a constant with static storage, so it stays valid for the whole run.
std::string_view version_text() {
    return VERSION;
}

}  // namespace acbus
