#pragma once
// The bus cycles of a combination as an IEEE 1364 value change dump, for
// waveform viewers and logic-analyser software: the read cycle, the write
// cycle and the read cycle again, from the pictures' model of the cycle, in
// integer ps (each edge at its exact time rounded to the nearest ps).
//
// One 1-bit wire per signal: CLKOUT, ALE, RD#, WR#, READY, BUSWIDTH, AD0 to
// AD15. Before the first cycle, one TOSC of the bus at rest (ALE low, the
// strobes high, the rest x), so that the first cycle starts with an edge of
// ALE. Where the model's worst case leaves a line changing it is x, where
// the bus floats z. The address and the data carry fixed patterns:
//   address of a read  A5C3, of a write 5A3C (AD15 ... AD0);
//   data in            96 on AD0-AD7 (the high byte keeps the address);
//   data out           69 on AD0-AD7;
//   READY and BUSWIDTH 1 where the chip needs them valid (READY 0 where it
//   adds a wait state), x elsewhere.

#include <string>

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

inline constexpr unsigned READ_ADDRESS = 0xA5C3;
inline constexpr unsigned WRITE_ADDRESS = 0x5A3C;
inline constexpr unsigned DATA_IN = 0x96;
inline constexpr unsigned DATA_OUT = 0x69;

// The dump of a drawable combination's computed table.
std::string bus_cycles_vcd(Single xtal_mhz, Single wait_states, const TimingTable& table);

}  // namespace acbus
