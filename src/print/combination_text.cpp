/*
 * Joins number texts with their units; the heading takes its second half from wait_states_text, so
 * both word the count alike.
 */
#include "print/combination_text.h"

#include "print/number_text.h"

namespace acbus {

std::string combination_heading(Single xtal_mhz, Single wait_states) {
    return free_format_trimmed(xtal_mhz) + " MHz, " + wait_states_text(wait_states);
}

std::string wait_states_text(Single wait_states) {
    const std::string count = free_format_trimmed(wait_states);
    // Decided on the printed text, so noun and number shown always agree.
    return count + (count == "1" ? " wait state" : " wait states");
}

}  // namespace acbus
