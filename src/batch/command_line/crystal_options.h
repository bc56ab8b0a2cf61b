#pragma once
// The values of --tolerance and --xtal-max, each a plain decimal read exactly:
// the crystal's tolerance as a fraction ("100ppm", "0.5 %"), and the fastest
// nominal crystal the solver tries, a whole number of kHz written in MHz.

#include <optional>
#include <string>
#include <string_view>

#include "console/argument_sources.h"
#include "design/crystal_band.h"

namespace acbus {

// The tolerance `text` gives, or the usage error that names it: no number, no
// unit or one that is neither ppm nor %, a negative tolerance, one of 100 % or
// more, or more decimals than the fraction holds.
std::optional<std::string> read_tolerance(std::string_view option, std::string_view text,
                                          MessageCharset charset, CrystalTolerance& tolerance);

// The bound `text` gives in kHz, or the usage error that names it: not a
// decimal number of MHz, a part of a kHz, below 0.001 MHz or above the most
// the search can go to.
std::optional<std::string> read_xtal_max(std::string_view option, std::string_view text,
                                         MessageCharset charset, int& khz);

}  // namespace acbus
