#pragma once
// A bus cycle as a capture measured it, to be drawn over the computed cycle
// of the same kind: each line's level at the ALE rise that starts it, then
// its changes, in ns from that rise, as the computed cycle's times are.

#include <string>
#include <vector>

#include "pictures/bus_cycle.h"

namespace acbus {

// A change of a line: a strobe's or a clock's new level ('0', '1', 'x' or
// 'z'), or for a bus ('c') a change of any of its lines.
struct MeasuredEdge {
    double ns;
    std::string exact_ns;  // the measured time, exactly
    char level;
};

struct MeasuredLine {
    Signal signal;  // the computed lane it is drawn over
    bool bus;       // AD0-AD7 or AD8-AD15 together
    char initial;   // a strobe's level before the first edge
    std::vector<MeasuredEdge> edges;
};

struct MeasuredTrace {
    CycleKind kind;
    bool found = false;  // whether the capture has a cycle of this kind
    std::string at_ns;   // where its ALE rise stands in the capture, exactly
    std::string note;    // what it is and which limits it fails
    double end_ns = 0;   // the last time it reaches
    std::vector<MeasuredLine> lines;
};

}  // namespace acbus
