#pragma once
// The host this process runs on: chosen from what standard input and output
// are. Called once by main; sets the process up for it (signal dispositions).

#include "console/host.h"

namespace acbus {

Host console_host_for_process();

}  // namespace acbus
