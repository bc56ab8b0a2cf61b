#pragma once
// The host this process runs on, and the process-wide setup it needs (signal
// dispositions). Only main includes this header, once, at the start.

#include "console/host.h"

namespace acbus {

Host console_host_for_process();

// Makes a closed output and a file-size limit come back as the errors EPIPE and
// EFBIG of the write that meets them, instead of ending the process.
void ignore_write_signals();

}  // namespace acbus
