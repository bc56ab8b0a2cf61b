#include "platform/process_host.h"

#include <signal.h>

#include "platform/posix_files.h"
#include "platform/redirected_console.h"
#include "platform/termination_signals.h"

namespace acbus {

void ignore_write_signals() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

Host console_host_for_process() {
    ignore_write_signals();
    install_termination_handlers();
    // Standard input and output are read and written as they are, terminal or
    // not, until the program has a terminal host of its own.
    return make_redirected_host(0, 1);
}

Host quiet_host_for_process() {
    signal(SIGXFSZ, SIG_IGN);
    // A terminating signal still takes away a report that was not committed.
    install_termination_handlers();
    Host host;
    host.keyboard.next = [](KeyWait) { return KeyEvent{KeyEvent::Kind::break_request, {}}; };
    host.files = posix_file_services();
    return host;
}

}  // namespace acbus
