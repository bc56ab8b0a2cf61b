#include "batch/command_line.h"

#include <optional>

#include "batch/value_list.h"

namespace acbus {
namespace {

constexpr std::string_view HELP = R"(Usage: acbus
       acbus --xtal LIST --wait LIST [--format report|table|csv|json] [--report]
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
                       parameter, bound (min, max or empty), ns and
                       description; lines end in CR LF
                     json: an array of objects with the fields of csv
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
string in json, a number otherwise). The crystal and the wait states are
written as the report file writes them (in json with a 0 before a leading
point).

Exit status: 0 on success; 2 for a usage error; 3 when a combination cannot
be computed (a frequency of 0 gives "Division by zero"), with nothing on
standard output, or when the report file or standard output cannot be
written. The dialogue ends with 0, or 3 after a run-time error or a break.

Examples:
  acbus -x 12,16,20 -w 0
  acbus -x 16 -w 0-3 --format csv
)";

constexpr std::string_view VERSION = "acbus " ACBUS_VERSION "\n";

constexpr std::string_view SEE_HELP = " (see acbus --help)";

CommandLine usage_error(std::string message) {
    CommandLine command;
    command.action = CommandLine::Action::usage_error;
    command.usage_error = std::move(message);
    return command;
}

CommandLine answer(CommandLine::Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

std::optional<OutputFormat> format_named(std::string_view name) {
    if (name == "report") return OutputFormat::report;
    if (name == "table") return OutputFormat::table;
    if (name == "csv") return OutputFormat::csv;
    if (name == "json") return OutputFormat::json;
    return std::nullopt;
}

// The options that take a value, by their long name.
enum class Valued { xtal, wait, format };

struct Option {
    Valued kind;
    std::string_view spelled;                  // as given, for messages
    std::optional<std::string_view> attached;  // the value after "=", if any
};

std::optional<Option> valued_option(std::string_view argument) {
    if (argument == "-x") return Option{Valued::xtal, argument, std::nullopt};
    if (argument == "-w") return Option{Valued::wait, argument, std::nullopt};
    for (auto [name, kind] : {std::pair{std::string_view("--xtal"), Valued::xtal},
                              std::pair{std::string_view("--wait"), Valued::wait},
                              std::pair{std::string_view("--format"), Valued::format}}) {
        if (argument == name) return Option{kind, name, std::nullopt};
        if (argument.starts_with(name) && argument.size() > name.size() &&
            argument[name.size()] == '=')
            return Option{kind, name, argument.substr(name.size() + 1)};
    }
    return std::nullopt;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& arguments) {
    if (arguments.empty()) return answer(CommandLine::Action::dialogue);
    CommandLine command;
    command.action = CommandLine::Action::batch;
    BatchRequest& batch = command.batch;
    bool xtal_given = false;
    bool wait_given = false;
    std::optional<OutputFormat> format;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string_view argument = arguments[next];
        if (argument == "--help") return answer(CommandLine::Action::help);
        if (argument == "--version") return answer(CommandLine::Action::version);
        if (argument == "--report") {
            batch.write_report_file = true;
            continue;
        }
        const std::optional<Option> option = valued_option(argument);
        if (!option)
            return usage_error("unknown argument " + quoted(argument) + std::string(SEE_HELP));
        std::string_view value;
        if (option->attached) {
            value = *option->attached;
        } else if (next + 1 < arguments.size()) {
            value = arguments[++next];
        } else {
            return usage_error(std::string(option->spelled) + " needs a value" +
                               std::string(SEE_HELP));
        }
        std::optional<std::string> error;
        switch (option->kind) {
            case Valued::xtal:
                xtal_given = true;
                error = add_value_list(option->spelled, value, batch.xtal_mhz);
                break;
            case Valued::wait:
                wait_given = true;
                error = add_value_list(option->spelled, value, batch.wait_states);
                break;
            case Valued::format:
                format = format_named(value);
                if (!format)
                    error = "unknown format " + quoted(value) + ": report, table, csv or json";
                break;
        }
        if (error) return usage_error(*error);
    }
    if (!xtal_given || !wait_given)
        return usage_error("a run without the dialogue needs both --xtal and --wait" +
                           std::string(SEE_HELP));
    const std::uint64_t combinations = batch.xtal_mhz.count * batch.wait_states.count;
    if (batch.write_report_file && combinations != 1)
        return usage_error("--report takes one crystal and one wait-state value");
    batch.format = format.value_or(combinations == 1 ? OutputFormat::report : OutputFormat::table);
    return command;
}

std::string_view help_text() {
    return HELP;
}

std::string_view version_text() {
    return VERSION;
}

}  // namespace acbus
