#pragma once
// A check's plot laid out in pixels: the model the plot writer draws, and
// that a test can read without a browser. The available time against the
// crystal frequency is a line through the samples, the required time a level,
// the fastest crystal an upright and the section's crystal a dot, on two axes
// whose ticks are labelled wherever a label meets no other.

#include <optional>
#include <string>
#include <vector>

#include "pictures/check_pictures.h"
#include "pictures/diagram.h"

namespace acbus {

// An axis: the values at its two ends and where they are drawn.
struct PlotScale {
    double from;
    double to;
    double px_from;
    double px_to;
    double at(double value) const;
};

// A straight line from (x1, y1) to (x2, y2).
struct Segment {
    double x1;
    double y1;
    double x2;
    double y2;
};

struct PlotTick {
    double value;
    Segment mark;                // on the frame, outwards
    std::optional<Label> label;  // none where it would meet another label
};

struct PlotDrawing {
    std::string check;
    double width;
    double height;
    // The frame around the plot's area.
    double left;
    double top;
    double right;
    double bottom;
    PlotScale crystal;  // across, in MHz
    PlotScale time;     // up, in ns
    std::vector<PlotTick> crystal_ticks;
    Label crystal_unit;  // "crystal MHz"
    std::vector<PlotTick> time_ticks;
    Label time_unit;  // "ns"
    Segment required;
    std::optional<Segment> fastest;  // where the fastest crystal lies in the range
    std::vector<Point> available;    // at each crystal sampled
    std::optional<Point> drawn;      // the section's crystal, where it lies in the range
    double dot_radius;
};

// The plot of a check sampled at one crystal at least.
PlotDrawing lay_out_plot(const CheckPlot& plot);

}  // namespace acbus
