// The whole program on real files, ended by a terminating signal at chosen
// moments of writing the report: the directory holds the previous report or
// this run's, whole, and nothing else.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "platform/posix_files.h"
#include "platform/signal_handlers.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

// A missing file reads as an empty string, which equals neither report, so the comparison in the
// test fails.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Hidden names are listed too, so a leftover working file shows up whatever it is called.
std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// An empty `after_record` equals no record number, so such a moment depends on `after_commit`
// alone.
struct SignalMoment {
    const char* name;
    std::optional<std::uint32_t> after_record;  // the signal follows the write of this record
    bool after_commit = false;                  // or the replacement of the report
};

// Runs the program for 16 MHz and no wait states in `dir` on the POSIX file
// services, sending itself `signal_number` at `moment`; gives the wait status.
int run_killed_at(const std::string& dir, const SignalMoment& moment, int signal_number) {
    // The signal is meant to end the process, so the program runs in a child and the test reads
    // how it died.
    const pid_t child = fork();
    if (child == 0) {
        // SIGQUIT dumps core by default, and a core file in `dir` would count as an extra entry.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // Exit codes 10 and 11 mark a child that could not enter `dir` and one that no signal
        // ended. _exit leaves out the exit handlers and buffered output inherited from the test
        // process.
        if (chdir(dir.c_str()) != 0) _exit(10);
        install_termination_handlers();
        ScriptedSession session;
        const std::vector<KeyEvent> script = typed("16\r0\r ");
        session.keys.assign(script.begin(), script.end());
        Host host = scripted_host(session);
        // The wrappers below call this copy; going through `host.files` they would call
        // themselves.
        const HostFiles files = posix_file_services();
        host.files = files;
        host.files.write_record = [files, moment, signal_number](int handle, std::uint32_t record,
                                                                 const std::uint8_t* bytes) {
            const FileStatus status = files.write_record(handle, record, bytes);
            // The write has returned by now, so the new report holds this record but has not yet
            // replaced the old one.
            if (moment.after_record == record) raise(signal_number);
            return status;
        };
        host.files.commit = [files, moment, signal_number](int handle) {
            const FileStatus status = files.commit(handle);
            if (moment.after_commit) raise(signal_number);
            return status;
        };
        Console console = console_start(host);
        run_timing_report(console);
        _exit(11);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(ReportReplacement, ASignalWhileTheReportIsWrittenLeavesOneWholeReport) {
    const RunResult clean = run_program(typed("16\r0\r "));
    const std::string new_report = file_text(clean.session.files.files.at("ACBUSREP"));
    // The 1792 bytes are 14 records of 128, numbered 0 to 13. If the size changes, the moments
    // below need new numbers: a record that is never written raises no signal, and the child exits
    // with 11.
    ASSERT_EQ(new_report.size(), 1792u);
    const std::string old_report = "the report of an earlier run\r\n\x1A";

    char pattern[] = "/tmp/acbus_replacement_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string report = dir + "/ACBUSREP";
    for (const SignalMoment& moment : {
             SignalMoment{"after the first record", 0},
             SignalMoment{"in the middle", 6},
             SignalMoment{"after the last record", 13},
             SignalMoment{"after the replacement", std::nullopt, true},
         }) {
        for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(moment.name) + ", " + strsignal(signal_number));
            // Each round needs the old report back, since a signal after the replacement leaves
            // the new one. The temporary stream is closed at the end of this statement, before the
            // child starts.
            std::ofstream(report, std::ios::binary) << old_report;
            const int status = run_killed_at(dir, moment, signal_number);
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), signal_number);
            EXPECT_EQ(entries_of(dir), std::vector<std::string>{"ACBUSREP"});
            // Only a signal after the commit may find the new report; at the earlier moments even
            // a fully written one must not show.
            EXPECT_EQ(contents(report), moment.after_commit ? new_report : old_report);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace acbus::testing
