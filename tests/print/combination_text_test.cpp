// The words that name a combination: the crystal and the count of wait
// states in free format, the noun singular for one wait state only.

#include "print/combination_text.h"

#include <gtest/gtest.h>

#include "numbers/parse_number.h"

namespace acbus::testing {
namespace {

TEST(CombinationText, NamesTheCrystalAndTheWaitStates) {
    struct Case {
        const char* xtal;
        const char* wait;
        const char* heading;
    };
    for (const Case& c : {
             Case{"16", "0", "16 MHz, 0 wait states"},
             Case{"12", "1", "12 MHz, 1 wait state"},
             Case{"&H10", "1.0", "16 MHz, 1 wait state"},
             Case{"-16", "-1", "-16 MHz, -1 wait states"},
             Case{"0.5", "0.5", ".5 MHz, .5 wait states"},
             Case{"1E7", "2", "1E+07 MHz, 2 wait states"},
         }) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(combination_heading(*accept_entry(c.xtal), *accept_entry(c.wait)), c.heading);
    }
    EXPECT_EQ(wait_states_text(*accept_entry("1")), "1 wait state");
    EXPECT_EQ(wait_states_text(*accept_entry("3")), "3 wait states");
}

}  // namespace
}  // namespace acbus::testing
