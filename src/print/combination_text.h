#pragma once
// The words that name a combination of crystal and wait states, the same in
// every output that heads or describes one.

#include <string>

#include "numbers/single.h"

namespace acbus {

// "16 MHz, 0 wait states", "12 MHz, 1 wait state".
std::string combination_heading(Single xtal_mhz, Single wait_states);

// The count with its noun, singular for one: "1 wait state", "0 wait states",
// ".5 wait states".
std::string wait_states_text(Single wait_states);

}  // namespace acbus
