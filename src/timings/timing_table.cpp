/*
 * Holds the built-in timing parameters and turns them into the table of Singles that the
 * calculation works on. load_timing_table converts the rows up to and including the end row, and
 * loaded_timing_table does so once and shares the result. parameter_rows then finds the end row
 * again and gives a view of what precedes it, so its callers need no end test.
 */
#include "timings/timing_table.h"

#include <algorithm>
#include <cstdint>

namespace acbus {
namespace {

// Plain integers, made into Singles by stored. The offset is subtracted, so a negative one
// lengthens the time: -10 turns a TOSC of 62.5 into 72.5.
struct BuiltInRow {
    // Parameter labels are padded to ten characters because the report prints the value straight
    // after them; a different length would shift its column.
    std::string_view label;
    int tosc_factor;
    int offset_ns;
    // Exactly 1 adds the wait-state term to the row.
    int wait_flag;
    std::string_view description;
};

// Slot 24 (TWLWH min, TOSC - 20) is the one exception to the data sheet that
// the screen header names.
constexpr BuiltInRow BUILT_IN_ROWS[] = {
    {"TOSC      ", 1, 0, 0, "XTAL Cycle Time"},
    {"TCLCL     ", 2, 0, 0, "CLKOUT Cycle Time ( Equals One Wait State )"},
    {"TAVYV max ", 2, 75, 0, "Address Valid to READY Setup"},
    {"TLLYV max ", 1, 70, 0, "ALE Low to READY Setup"},
    {"TCLYX max ", 1, 30, 0, "READY Hold After CLKOUT Low"},
    {"TLLYX min ", 1, 15, 0, "READY Hold After ALE Low"},
    {"TLLYX max ", 2, 40, 0, "READY Hold After ALE Low"},
    {"TAVGV max ", 2, 75, 0, "Address Valid To BUSWIDTH Setup"},
    {"TLLGV max ", 1, 60, 0, "ALE Low to BUSWIDTH Setup"},
    {"TAVDV max ", 3, 55, 1, "Address Valid To Input Data Valid"},
    {"TRLDV max ", 1, 22, 1, "RD# Active To Input Data Valid"},
    {"TCLDV max ", 1, 50, 0, "CLKOUT Low To Input Data Valid"},
    {"TRHDZ max ", 1, 0, 0, "End Of RD# To Input Data Float"},
    {"TLHLH     ", 4, 0, 1, "ALE Cycle Time"},
    {"TLHLL min ", 1, 10, 0, "ALE High Period"},
    {"TLHLL max ", 1, -10, 0, "ALE High Period"},
    {"TAVLL min ", 1, 15, 0, "Address Setup To ALE Falling Edge"},
    {"TLLAX min ", 1, 40, 0, "Address Hold After ALE Falling Edge"},
    {"TLLRL min ", 1, 30, 0, "ALE Falling Edge To RD# Falling Edge"},
    {"TRLRH min ", 1, 5, 1, "RD# Low Period"},
    {"TRHLH min ", 1, 0, 0, "RD# Rising Edge To ALE Rising Edge"},
    {"TRHLH max ", 1, -25, 0, "RD# Rising Edge To ALE Rising Edge"},
    {"TLLWL min ", 1, 10, 0, "ALE Falling Edge To WR# Falling Edge"},
    {"TQVWH min ", 1, 23, 1, "Data Stable To WR# Rising Edge"},
    {"TWLWH min ", 1, 20, 1, "WR# Low Period"},
    {"TWHQX min ", 1, 25, 0, "Data Hold After WR# Rising Edge"},
    {"TWHLH min ", 1, 10, 0, "WR# Rising Edge To ALE Rising Edge"},
    {"TWHLH max ", 1, -15, 0, "WR# Rising Edge To ALE Rising Edge"},
    {"TWHBX min ", 1, 10, 0, "BHE#,INST, After WR# Rising Edge"},
    {"TWHAX min ", 1, 30, 0, "AD8-15 HOLD After WR# Rising"},
    {"TRHBX min ", 1, 10, 0, "BHE#,INST, After RD# Rising Edge"},
    {"TRHAX min ", 1, 30, 0, "AD8-15 HOLD After RD# Rising"},
    {END_LABEL, 0, 0, 0, "X"},
};

// The index of the end row is also the number of rows before it: 32 for the built-in list, whose
// end row is in slot 32. Without an end row the result is the table's full size.
std::size_t rows_before_end(const TimingTable& table) {
    return static_cast<std::size_t>(std::find_if(table.begin(), table.end(), is_end_row) -
                                    table.begin());
}

// The computed value starts at zero and is filled in later by compute_timings.
TimingRow stored(const BuiltInRow& row) {
    return TimingRow{row.label,
                     single_from_integer(row.tosc_factor),
                     single_from_integer(row.offset_ns),
                     single_from_integer(row.wait_flag),
                     row.description,
                     SINGLE_ZERO};
}

}  // namespace

void load_timing_table(TimingTable& table) {
    // Loading stops right after the end row; the built-in list puts it inside
    // the table's capacity.
    std::size_t slot = 0;
    table[slot] = stored(BUILT_IN_ROWS[slot]);
    // Tests the row just stored, so the end row is copied before the loop stops, and
    // rows_before_end can find it.
    while (!is_end_row(table[slot])) {
        ++slot;
        table[slot] = stored(BUILT_IN_ROWS[slot]);
    }
}

// The table is built on the first call and is read-only from then on; computed_timing_table fills
// in a copy of its own.
const TimingTable& loaded_timing_table() {
    static const TimingTable table = [] {
        TimingTable loaded{};
        load_timing_table(loaded);
        return loaded;
    }();
    return table;
}

std::span<const TimingRow> parameter_rows(const TimingTable& table) {
    return std::span(table).first(rows_before_end(table));
}

// The view refers to the table's own rows, so compute_timings writes its values straight into the
// table. It must not be used after the table is gone.
std::span<TimingRow> parameter_rows(TimingTable& table) {
    return std::span(table).first(rows_before_end(table));
}

}  // namespace acbus
