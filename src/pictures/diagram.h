#pragma once
// A timing diagram laid out in pixels: the model the SVG writer draws, and
// that a test can read without a browser. Every x is a time on the one axis
// of the picture, origin + t × px_per_ns, for both cycles alike.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictures/bus_cycle.h"

namespace acbus {

enum class Anchor { start, middle, end };

struct Label {
    double x;
    double y;  // the baseline
    std::string text;
    Anchor anchor = Anchor::start;
    // The box the text is laid out in, by the width of its characters in the
    // picture's font.
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// The length of a dimension's tip, along its line: the layout keeps room
// for it and the writer draws it.
inline constexpr double TIP_LENGTH = 6;

// A data-sheet dimension: the line between the two ends of an interval, a
// tip at each end touching the extension line there, and the label.
struct Dimension {
    std::string parameter;  // "TAVDV max", "tACC", "address access"
    std::string exact_ns;   // the exact value
    std::string role;       // "timing", "available" or "required"
    double x1;              // the start
    double x2;              // the end: x1 + value × px_per_ns
    double y;
    bool tips_outside;     // too short for both tips between its ends
    double extension_top;  // the extension lines run from here down to y
    bool extended;         // whether it has extension lines
    Label label;
    bool backwards = false;  // a setup time: x1 is the edge it names, x2 before it
};

// A shaded span: where an edge bounded by a min and a max may lie, or the
// margin of a design check.
struct Span {
    std::string name;  // "TLHLL"; the check's name for a margin
    std::string exact_ns;
    std::string role;  // "window", "margin pass" or "margin fail"
    double x_from;
    double x_to;
    double top;
    double bottom;
    bool labelled;
    Label label;
};

struct Point {
    double x;
    double y;
};

// One stretch of a signal as drawn: a line through points, closed for the
// shape of a bus that holds something, with the lines across a changing
// band. A strobe's stretch begins with its edge from the level before.
struct Outline {
    std::vector<Point> points;
    bool closed = false;
    Level level = Level::high;
    std::string from_ns;  // the stretch's ends, exact
    std::string to_ns;
    std::vector<Point> hatching;  // each line's two ends, one after the other
};

// A signal's trace, a stretch at a time.
struct Trace {
    std::vector<Outline> outlines;
    std::vector<Label> texts;  // what a bus holds, where it fits
};

// A trace's high and low level, from the top of its lane's band.
inline constexpr double TRACE_HIGH = 4;
inline constexpr double TRACE_LOW = 20;

struct Lane {
    std::string name;
    // The name at the left, wrapped at its spaces to keep the names' column
    // narrow: a line at a time, top to bottom.
    std::vector<Label> name_lines;
    double top;
    double band_bottom;  // the trace above, the dimensions' tracks below
    double bottom;
    Trace trace;
};

// A measured line drawn over a lane: its levels and its edges as line
// segments, each segment's two ends one after the other.
struct MeasuredEdgeDrawing {
    std::string exact_ns;
    char level;
    std::vector<Point> segments;
};

struct MeasuredOverlay {
    std::string signal;  // the lane's name
    std::vector<Point> segments;
    std::vector<MeasuredEdgeDrawing> edges;
};

struct CycleDrawing {
    CycleKind kind;
    double top;  // of its title's line
    Label title;
    double axis_y;
    double axis_from;
    double axis_to;
    std::vector<double> ticks;  // x of each
    std::vector<Label> tick_labels;
    Label axis_unit;
    std::vector<double> grid;  // x of every TOSC on the cycle
    double grid_top;
    double grid_bottom;
    std::vector<Lane> lanes;
    std::vector<Dimension> dimensions;
    std::vector<Span> spans;
    // A capture's cycle over the computed one, and what it is, under the
    // lanes; none but for a capture.
    std::vector<MeasuredOverlay> measured;
    bool measured_noted = false;
    std::string measured_at_ns;
    Label measured_note{};
};

// What the legend shows, each drawn as the diagram draws it.
enum class LegendKind { valid, changing, floating, window, dimension, margin_pass, margin_fail };

// One entry of the legend: a sample in its box, and what it means beside it.
struct LegendEntry {
    LegendKind kind;
    double x_from;
    double x_to;
    double top;
    double bottom;
    Outline outline;  // a signal's stretch: valid, changing or floating
    Label label;
};

struct Diagram {
    double width;
    double height;
    double px_per_ns;
    std::vector<CycleDrawing> cycles;
    std::optional<Label> heading;     // the title given, over the cycles
    std::vector<LegendEntry> legend;  // under the cycles
};

// The picture's one font: its size and the advance of every character.
inline constexpr double FONT_SIZE = 11;
inline constexpr double CHARACTER_WIDTH = 6.7;
// The text box of the font around its baseline.
inline constexpr double ASCENT = 0.93 * FONT_SIZE;
inline constexpr double DESCENT = 0.24 * FONT_SIZE;

inline double text_width(std::string_view text) {
    return static_cast<double>(text.size()) * CHARACTER_WIDTH;
}

// A label at (x, baseline) in its box.
inline Label label_at(double x, double baseline, std::string text, Anchor anchor = Anchor::start) {
    const double width = text_width(text);
    const double left = anchor == Anchor::start    ? x
                        : anchor == Anchor::middle ? x - width / 2
                                                   : x - width;
    return Label{x,    baseline,     std::move(text),   anchor,
                 left, left + width, baseline - ASCENT, baseline + DESCENT};
}

}  // namespace acbus
