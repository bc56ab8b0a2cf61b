// The program's own timing table and calculation for the two reference runs,
// against values worked out with exact arithmetic and a rounding to 24 bits
// after every step.

#include "timings/timing_calculation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/exact_value.h"
#include "timings/timing_table.h"

namespace acbus::testing {
namespace {

struct ExpectedRow {
    std::string_view label;
    std::string_view description;
    const char* at_16_mhz_0_wait_states;  // every digit of value_ns
    const char* at_12_mhz_1_wait_state;
};

// At 12 MHz TOSC is 83.33333587646484375. TAVDV max rounds 3 × TOSC, a tie,
// to 250; TRLDV max, TLHLH, TRLRH min, TQVWH min and TWLWH min each reach a
// tie when the CLKOUT period is added and round it to the even whole number.
constexpr ExpectedRow EXPECTED_ROWS[] = {
    {"TOSC      ", "XTAL Cycle Time", "62.5", "83.33333587646484375"},
    {"TCLCL     ", "CLKOUT Cycle Time ( Equals One Wait State )", "125", "166.6666717529296875"},
    {"TAVYV max ", "Address Valid to READY Setup", "50", "91.6666717529296875"},
    {"TLLYV max ", "ALE Low to READY Setup", "-7.5", "13.33333587646484375"},
    {"TCLYX max ", "READY Hold After CLKOUT Low", "32.5", "53.33333587646484375"},
    {"TLLYX min ", "READY Hold After ALE Low", "47.5", "68.33333587646484375"},
    {"TLLYX max ", "READY Hold After ALE Low", "85", "126.6666717529296875"},
    {"TAVGV max ", "Address Valid To BUSWIDTH Setup", "50", "91.6666717529296875"},
    {"TLLGV max ", "ALE Low to BUSWIDTH Setup", "2.5", "23.33333587646484375"},
    {"TAVDV max ", "Address Valid To Input Data Valid", "132.5", "361.66668701171875"},
    {"TRLDV max ", "RD# Active To Input Data Valid", "40.5", "228"},
    {"TCLDV max ", "CLKOUT Low To Input Data Valid", "12.5", "33.33333587646484375"},
    {"TRHDZ max ", "End Of RD# To Input Data Float", "62.5", "83.33333587646484375"},
    {"TLHLH     ", "ALE Cycle Time", "250", "500"},
    {"TLHLL min ", "ALE High Period", "52.5", "73.33333587646484375"},
    {"TLHLL max ", "ALE High Period", "72.5", "93.33333587646484375"},
    {"TAVLL min ", "Address Setup To ALE Falling Edge", "47.5", "68.33333587646484375"},
    {"TLLAX min ", "Address Hold After ALE Falling Edge", "22.5", "43.33333587646484375"},
    {"TLLRL min ", "ALE Falling Edge To RD# Falling Edge", "32.5", "53.33333587646484375"},
    {"TRLRH min ", "RD# Low Period", "57.5", "245"},
    {"TRHLH min ", "RD# Rising Edge To ALE Rising Edge", "62.5", "83.33333587646484375"},
    {"TRHLH max ", "RD# Rising Edge To ALE Rising Edge", "87.5", "108.33333587646484375"},
    {"TLLWL min ", "ALE Falling Edge To WR# Falling Edge", "52.5", "73.33333587646484375"},
    {"TQVWH min ", "Data Stable To WR# Rising Edge", "39.5", "227"},
    {"TWLWH min ", "WR# Low Period", "42.5", "230"},
    {"TWHQX min ", "Data Hold After WR# Rising Edge", "37.5", "58.33333587646484375"},
    {"TWHLH min ", "WR# Rising Edge To ALE Rising Edge", "52.5", "73.33333587646484375"},
    {"TWHLH max ", "WR# Rising Edge To ALE Rising Edge", "77.5", "98.33333587646484375"},
    {"TWHBX min ", "BHE#,INST, After WR# Rising Edge", "52.5", "73.33333587646484375"},
    {"TWHAX min ", "AD8-15 HOLD After WR# Rising", "32.5", "53.33333587646484375"},
    {"TRHBX min ", "BHE#,INST, After RD# Rising Edge", "52.5", "73.33333587646484375"},
    {"TRHAX min ", "AD8-15 HOLD After RD# Rising", "32.5", "53.33333587646484375"},
};
constexpr int PARAMETER_COUNT = static_cast<int>(std::size(EXPECTED_ROWS));
static_assert(PARAMETER_COUNT == 32);

TimingTable computed_table(int xtal_mhz, int wait_states) {
    TimingTable table{};
    load_timing_table(table);
    compute_timings(table, compute_tosc(single_from_integer(xtal_mhz)),
                    single_from_integer(wait_states));
    return table;
}

// Both runs together fix each row's factor, offset and wait flag: a change
// to any of them moves a value of one run or the other.
TEST(TimingCalculation, GivesEveryValueOfBothReferenceRuns) {
    const TimingTable at_16_0 = computed_table(16, 0);
    const TimingTable at_12_1 = computed_table(12, 1);
    for (int slot = 0; slot < PARAMETER_COUNT; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const ExpectedRow& expected = EXPECTED_ROWS[slot];
        EXPECT_EQ(at_16_0[slot].label, expected.label);
        EXPECT_EQ(at_16_0[slot].description, expected.description);
        EXPECT_EQ(exact_decimal(at_16_0[slot].value_ns), expected.at_16_mhz_0_wait_states);
        EXPECT_EQ(exact_decimal(at_12_1[slot].value_ns), expected.at_12_mhz_1_wait_state);
    }
}

// At 39 MHz with one wait state the order of the steps shows: adding the
// CLKOUT period before subtracting the offset, or multiplying TOSC by
// (factor + 2 × wait states), rounds TAVDV max, TRLDV max, TQVWH min and
// TWLWH min differently (TAVDV max to 73.20513916015625 or
// 73.2051239013671875, the others a step of 2^−18 higher).
TEST(TimingCalculation, AddsTheWaitStateTermAfterTheOffset) {
    const TimingTable table = computed_table(39, 1);
    EXPECT_EQ(exact_decimal(table[0].value_ns), "25.641025543212890625");
    struct Case {
        int slot;
        const char* value;
    };
    for (const Case& c : {
             Case{9, "73.20513153076171875"},
             Case{10, "54.923076629638671875"},
             Case{13, "153.846160888671875"},
             Case{19, "71.9230804443359375"},
             Case{23, "53.923076629638671875"},
             Case{24, "56.923076629638671875"},
         }) {
        EXPECT_EQ(exact_decimal(table[c.slot].value_ns), c.value) << "slot " << c.slot;
    }
}

// 2^(power - 1) and the greatest Single below 2^power, either sign.
Single power_of_two(int power, bool negative = false) {
    return Single(negative, SIGNIFICAND_LEAD, power + 1);
}
Single just_below_power_of_two(int power, bool negative = false) {
    return Single(negative, (1u << 24) - 1, power);
}

TEST(SureToCompute, HoldsForCrystalsFrom2ToTheMinus100AndFewerThan1024WaitStates) {
    struct Case {
        const char* what;
        Single xtal;
        Single wait;
        bool sure;
    };
    const Single sixteen = single_from_integer(16);
    for (const Case& c : {
             Case{"16 MHz, 0", sixteen, SINGLE_ZERO, true},
             Case{"2^-100 MHz", power_of_two(-100), SINGLE_ZERO, true},
             Case{"-2^-100 MHz", power_of_two(-100, true), SINGLE_ZERO, true},
             Case{"below 2^-100 MHz", just_below_power_of_two(-100), SINGLE_ZERO, false},
             Case{"0 MHz", SINGLE_ZERO, SINGLE_ZERO, false},
             Case{"2^127 MHz", just_below_power_of_two(127), SINGLE_ZERO, true},
             Case{"below 1024 wait states", sixteen, just_below_power_of_two(10), true},
             Case{"below -1024", sixteen, just_below_power_of_two(10, true), true},
             Case{"1024 wait states", sixteen, power_of_two(11), false},
             Case{"-1024", sixteen, power_of_two(11, true), false},
         }) {
        EXPECT_EQ(sure_to_compute(loaded_timing_table(), c.xtal, c.wait), c.sure) << c.what;
    }
}

// Every power of two and the greatest Single below it, either sign, as a
// crystal with the extreme counts and as a count with the extreme crystals
// that the rule takes, against the calculation itself: where the rule is
// sure, the calculation ends without a run-time error.
TEST(SureToCompute, IsNeverWrongAboutACalculation) {
    std::vector<Single> every = {SINGLE_ZERO};
    for (int power = SINGLE_MIN_EXPONENT; power <= SINGLE_MAX_EXPONENT; ++power)
        for (bool negative : {false, true})
            every.insert(every.end(), {Single(negative, SIGNIFICAND_LEAD, power),
                                       Single(negative, (1u << 24) - 1, power)});
    const std::vector<Single> extreme_xtals = {power_of_two(-100), power_of_two(-100, true),
                                               single_from_integer(16)};
    const std::vector<Single> extreme_counts = {SINGLE_ZERO, just_below_power_of_two(10),
                                                just_below_power_of_two(10, true)};
    int sure = 0;
    const auto check = [&](Single xtal, Single wait) {
        if (!sure_to_compute(loaded_timing_table(), xtal, wait)) return;
        ++sure;
        EXPECT_NO_THROW(computed_timing_table(xtal, wait))
            << exact_decimal(xtal) << " MHz, " << exact_decimal(wait) << " wait states";
    };
    for (const Single value : every) {
        for (const Single wait : extreme_counts) check(value, wait);
        for (const Single xtal : extreme_xtals) check(xtal, value);
    }
    EXPECT_GT(sure, 0);
}

TEST(SureToCompute, AsksTheTableForItsFactorsAndOffsets) {
    const Single sixteen = single_from_integer(16);
    TimingTable table = loaded_timing_table();
    table[13].tosc_factor = single_from_integer(8);  // TLHLH, 4 × TOSC
    EXPECT_FALSE(sure_to_compute(table, sixteen, SINGLE_ZERO));
    table = loaded_timing_table();
    table[2].offset_ns = single_from_integer(128);  // TAVYV max, 75 ns
    EXPECT_FALSE(sure_to_compute(table, sixteen, SINGLE_ZERO));
    table[2].offset_ns = single_from_integer(-127);
    EXPECT_TRUE(sure_to_compute(table, sixteen, SINGLE_ZERO));
}

TEST(TimingTable, EndsWithTheEndRowInSlot32AndLeavesTheRestEmpty) {
    const TimingTable table = computed_table(12, 1);
    const TimingRow& end = table[PARAMETER_COUNT];
    EXPECT_TRUE(is_end_row(end));
    EXPECT_EQ(end.description, "X");
    for (const Single number : {end.tosc_factor, end.offset_ns, end.wait_flag, end.value_ns})
        EXPECT_EQ(exact_decimal(number), "0");
    for (int slot = 0; slot < PARAMETER_COUNT; ++slot) EXPECT_FALSE(is_end_row(table[slot]));
    for (int slot = PARAMETER_COUNT + 1; slot < TIMING_ROW_CAPACITY; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const TimingRow& empty = table[slot];
        EXPECT_EQ(empty.label, "");
        EXPECT_EQ(empty.description, "");
        for (const Single number :
             {empty.tosc_factor, empty.offset_ns, empty.wait_flag, empty.value_ns})
            EXPECT_EQ(exact_decimal(number), "0");
    }
}

}  // namespace
}  // namespace acbus::testing
