#pragma once
// The program's arguments. None: the dialogue, exactly as without this code.
// --help and --version: a text on standard output. --xtal and --wait: the
// timing table for every combination of the values given, without the
// dialogue. Anything else: a one-line usage error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_line/value_list.h"
#include "batch/output_format.h"
#include "console/argument_sources.h"
#include "design/design_solver.h"
#include "design/design_values.h"

namespace acbus {

// --device, --board and --solve: the design checks, or the questions the
// solver answers, instead of the timings. --tolerance and --xtal-max: the
// crystals they are made at.
struct DesignRequest {
    bool device_given = false;
    bool board_given = false;
    // Each --device in the order given, with the --board values it does not
    // give itself.
    std::vector<DesignDevice> devices;
    bool solve = false;
    bool tolerance_given = false;
    bool xtal_max_given = false;
    CrystalSearch search;
};

// --capture: a logic analyser's capture checked against one combination.
struct CaptureRequest {
    bool given = false;
    std::string path;
    std::string channels;   // --channels as given, read when the capture's names are known
    std::string sample_ns;  // --sample-ns as given; empty: the capture's own step
    CaptureOpener open;     // from the argument sources
    MessageCharset charset = MessageCharset::ascii;  // how a message quotes the path
};

// Holds views into the arguments it was read from.
struct BatchRequest {
    ValueList xtal_mhz{Ranges::refused, {}, 0};     // in the order given
    ValueList wait_states{Ranges::allowed, {}, 0};  // a range gives each of its values
    OutputFormat format = OutputFormat::report;
    bool write_report_file = false;         // --report: ACBUSREP as the dialogue writes it
    std::optional<std::string_view> title;  // --title: heads the page and each picture
    DesignRequest design;
    CaptureRequest capture;
    // --explain: the table shows under each timing, or each check, the work
    // that gave it, in the signs that `charset` can show.
    bool explain = false;
    MessageCharset charset = MessageCharset::ascii;
};

struct CommandLine {
    enum class Action { dialogue, help, version, batch, usage_error };
    Action action = Action::dialogue;
    BatchRequest batch;
    std::string usage_error;  // the message, without the program's name
};

// The arguments after the program's name, read from left to right: --help or
// --version answers at once, and the first argument in error ends the reading.
// `sources` reads the files that --device and --board name and says how the
// messages may quote.
CommandLine read_command_line(const std::vector<std::string_view>& arguments,
                              const ArgumentSources& sources);

std::string_view version_text();

}  // namespace acbus
