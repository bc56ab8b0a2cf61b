#pragma once
// A sample rate as a logic analyser writes it ("8 MHz", "100 kHz",
// "24000000"), as the exact length of its sample in ns.

#include <optional>
#include <string_view>

#include "waveforms/capture_changes.h"

namespace acbus {

std::optional<SampleStep> step_of_sample_rate(std::string_view text);

}  // namespace acbus
