"""Captures of two write cycles at 16 MHz, 0 wait states, their edges worked
out from the formulas, never by the program: TOSC is 62.5 ns, ALE high from
0 to 62.5, WR# low from 125 to 187.5, the next ALE at 250; the address from
0, the data from 100 until the next address; the cycles 1 ns after the
start.

Usage: planted_capture.py moved|nominal|idle|sampled >FILE
  moved    the first cycle's WR# rising at 162.5 ns, a VCD
  nominal  both as the formulas put them, a VCD
  idle     a microsecond of idle bus after the first cycle, a VCD
  sampled  the nominal cycles sampled every 10 ns, a CSV
"""
import sys

def edges(moved_wr_rise_ps, idle_ps=0):
    """(time in ps, channel, level) of two write cycles and the next ALE,
    the second cycle `idle_ps` after the first ends."""
    out = []
    for k in range(2):
        c = 1000 + k * (250000 + idle_ps)
        address, data = (0x3C, 0x69) if k == 0 else (0xC3, 0x96)
        out += [(c, "ALE", 1), (c + 62500, "ALE", 0), (c + 125000, "WR#", 0),
                (c + (moved_wr_rise_ps if k == 0 else 187500), "WR#", 1)]
        out += [(c, f"AD{b}", address >> b & 1) for b in range(8)]
        out += [(c + 100000, f"AD{b}", data >> b & 1) for b in range(8)]
    end = 501000 + idle_ps
    out += [(end, "ALE", 1)] + [(end, f"AD{b}", 0x3C >> b & 1) for b in range(8)]
    return sorted(out, key=lambda e: e[0])

NAMES = ["ALE", "WR#"] + [f"AD{b}" for b in range(8)]
INITIAL = {"ALE": 0, "WR#": 1, **{f"AD{b}": 0 for b in range(8)}}

def vcd(events):
    codes = {name: chr(33 + i) for i, name in enumerate(NAMES)}
    lines = ["$timescale 1ps $end", "$scope module top $end"]
    lines += [f"$var wire 1 {codes[n]} {n} $end" for n in NAMES]
    lines += ["$upscope $end", "$enddefinitions $end", "#0", "$dumpvars"]
    lines += [f"{INITIAL[n]}{codes[n]}" for n in NAMES] + ["$end"]
    for t, name, level in events:
        lines += [f"#{t}", f"{level}{codes[name]}"]
    lines.append(f"#{events[-1][0] + 100000}")
    return "\n".join(lines) + "\n"

def sampled_csv(events, step_ps):
    """A row for every sample: the levels at that instant."""
    levels = dict(INITIAL)
    rows = ["; Samplerate: 100 MHz", ",".join(NAMES)]
    pending = list(events)
    for t in range(0, 600000, step_ps):
        while pending and pending[0][0] <= t:
            _, name, level = pending.pop(0)
            levels[name] = level
        rows.append(",".join(str(levels[n]) for n in NAMES))
    return "\n".join(rows) + "\n"

kind = sys.argv[1]
if kind == "moved":
    sys.stdout.write(vcd(edges(162500)))
elif kind == "nominal":
    sys.stdout.write(vcd(edges(187500)))
elif kind == "idle":
    sys.stdout.write(vcd(edges(187500, 1000000)))
else:
    sys.stdout.write(sampled_csv(edges(187500), 10000))
