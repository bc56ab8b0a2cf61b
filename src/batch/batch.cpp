#include "batch/batch.h"

#include <ostream>
#include <string_view>

#include "batch/capture_run.h"
#include "batch/combination_timings.h"
#include "batch/design_answers.h"
#include "batch/design_output.h"
#include "batch/format_text.h"
#include "batch/help_text.h"
#include "batch/timing_output.h"
#include "console/exit_status.h"
#include "console/file_channel.h"
#include "console/runtime_error.h"
#include "print/number_text.h"
#include "timings/report_file.h"

namespace acbus {
namespace {

constexpr std::string_view PROGRAM = "acbus: ";

std::string combination_name(const Combination& combination) {
    return "--xtal " + free_format_trimmed(combination.xtal_mhz) + " --wait " +
           free_format_trimmed(combination.wait_states);
}

// The report file of the one combination, as the dialogue writes it after
// its second page; on a failure, what the channel wrote before stays.
bool write_report_file(const BatchTimings& timings, const std::function<Host()>& quiet_host,
                       std::ostream& err) {
    Console console = console_start(quiet_host());
    try {
        for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
            write_report(console, combination.xtal_mhz, combination.wait_states, table);
        });
        close_report(console);
        console_finish(console);
        return true;
    } catch (const RuntimeError& error) {
        close_all_files_quietly(console);
        console_finish(console);
        err << PROGRAM << REPORT_FILE_NAME << ": " << error_message(error.code()) << '\n';
        return false;
    }
}

// The first write that standard output refuses ends the writing: nothing
// after it could reach the reader, so nothing more is computed for it.
struct OutputRefused {};

TextOutput written_to(std::ostream& out) {
    return [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (!out) throw OutputRefused{};
    };
}

// Writes with `write`, up to the first refused write.
template <class Write>
void write_until_refused(const Write& write) {
    try {
        write();
    } catch (const OutputRefused&) {
    }
}

// Every byte reached standard output, or the run failed.
int finish_output(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return STATUS_NORMAL;
    err << PROGRAM << "standard output could not be written\n";
    return STATUS_ABANDONED;
}

// The checks or the solver's answers, as the timings are: every one computed
// once before anything is written, each fault reported as it comes, and
// again for the output.
int run_design(const BatchRequest& request, std::ostream& out, std::ostream& err) {
    const DesignSurvey survey =
        survey_design(request, [&](const std::string& values, int error_code) {
            err << PROGRAM << values << ": " << error_message(error_code) << '\n';
        });
    if (survey.faulted) return STATUS_ABANDONED;
    write_until_refused([&] { write_design(request, survey, written_to(out)); });
    const int status = finish_output(out, err);
    if (status != STATUS_NORMAL) return status;
    return survey.all_met ? STATUS_NORMAL : STATUS_CHECK_FAILED;
}

// Every combination that may fail is computed once before anything is
// written, each that fails reported as it comes, and every one again for the
// output: nothing of the first round is kept. One sure to compute (every
// usual crystal and count) is left to the output alone.
int run_batch(const BatchRequest& request, const std::function<Host()>& quiet_host,
              std::ostream& out, std::ostream& err) {
    if (request.capture.given) return run_capture(request, out, err);
    if (request.design.device_given) return run_design(request, out, err);
    const BatchTimings timings = batch_timings(request.xtal_mhz, request.wait_states);
    bool failed = false;
    for_each_failure(timings, [&](const Combination& combination, int error_code) {
        err << PROGRAM << combination_name(combination) << ": " << error_message(error_code)
            << '\n';
        failed = true;
    });
    if (failed) return STATUS_ABANDONED;
    if (request.write_report_file && !write_report_file(timings, quiet_host, err))
        return STATUS_ABANDONED;
    write_until_refused(
        [&] { write_timings(timings, request.format, request.title, written_to(out)); });
    return finish_output(out, err);
}

}  // namespace

int run_without_dialogue(const CommandLine& command, const std::function<Host()>& quiet_host,
                         std::ostream& out, std::ostream& err) {
    switch (command.action) {
        case CommandLine::Action::help:
            out << help_text();
            return finish_output(out, err);
        case CommandLine::Action::version:
            out << version_text();
            return finish_output(out, err);
        case CommandLine::Action::batch:
            return run_batch(command.batch, quiet_host, out, err);
        case CommandLine::Action::usage_error:
        case CommandLine::Action::dialogue:
            break;
    }
    err << PROGRAM << command.usage_error << '\n';
    return STATUS_USAGE;
}

}  // namespace acbus
