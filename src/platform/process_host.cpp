#include "console/process_host.h"

#include "platform/posix_files.h"
#include "platform/redirected_console.h"

namespace acbus {

Host console_host_for_process() {
    ignore_write_signals();
    // Standard input and output are read and written as they are, terminal or
    // not, until the program has a terminal host of its own.
    return make_redirected_host(0, 1);
}

}  // namespace acbus
