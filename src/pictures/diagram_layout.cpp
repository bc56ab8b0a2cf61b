#include "pictures/diagram_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pictures/axis_ticks.h"
#include "pictures/track_packing.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// The page, in px.
constexpr double DRAWING_WIDTH = 960;  // the time span of the picture fits in this
constexpr double MARGIN = 10;
constexpr double NAME_GAP = 16;  // between the lane names and the drawing
// A lane's name is wrapped at its spaces into lines of at most this many
// characters where its words allow, a line under the other.
constexpr std::size_t NAME_LINE_LENGTH = 12;
constexpr double NAME_LINE_PITCH = 13;
constexpr double TITLE_HEIGHT = 20;
constexpr double AXIS_HEIGHT = 28;
constexpr double CYCLE_GAP = 28;
constexpr double HEADING_HEIGHT = 24;  // the title given, over the first cycle
constexpr double HEADING_FONT_SIZE = 13;

// The legend, under the last cycle.
constexpr double LEGEND_GAP = 20;
constexpr double SAMPLE_WIDTH = 36;
constexpr double SAMPLE_TEXT_GAP = 6;
constexpr double ENTRY_GAP = 22;
constexpr double LEGEND_PITCH = 24;

// A lane: the trace's band, then one track for each row of dimensions.
constexpr double BAND_HEIGHT = 24;
constexpr double TRACK_PITCH = 15;
constexpr double FIRST_TRACK = 8;  // from the band's bottom to the first line
constexpr double LAST_TRACK = 6;   // from the last line to the lane's bottom
// A check has no band, and its three lines stand as close as lines of text.
constexpr double CHECK_FIRST_TRACK = 9;
constexpr double CHECK_TRACK_PITCH = 14;
constexpr double LANE_GAP = 4;

// A check's margin.
constexpr double MARGIN_HALF_HEIGHT = 4;

// The lines across a changing band, this far apart.
constexpr double HATCH_PITCH = 6;

// The baseline that centres the box on a line.
constexpr double CENTRING = (ASCENT - DESCENT) / 2;

// Tick steps of 1, 2 and 5 times a power of ten, no closer than this.
constexpr double TICK_SPACING = 48;
// Each try takes the next wider step; a label grows by a character at most
// each time the step grows tenfold, so a few tries find one.
constexpr int MOST_STEP_TRIES = 64;

// ---- one cycle ---------------------------------------------------------------

struct Axis {
    double origin;  // x of time 0
    double px_per_ns;
    double x(double t) const { return origin + t * px_per_ns; }
};

// A dimension of `value_ns` from `start_ns`, its line and tips as a piece.
struct Measure {
    std::string parameter;
    std::string exact_ns;
    std::string role;
    double start_ns;
    double end_ns;
    std::string label;
    bool backwards = false;
};

Piece piece_of(const Measure& m, const Axis& axis) {
    const double x1 = axis.x(m.start_ns);
    const double x2 = axis.x(m.end_ns);
    const bool outside = std::abs(x2 - x1) < 2 * TIP_LENGTH + 2;
    const double reach = outside ? TIP_LENGTH : 0;
    return Piece{std::min(x1, x2) - reach, std::max(x1, x2) + reach, {x1, x2}, text_width(m.label)};
}

Dimension dimension_of(const Measure& m, const Piece& piece, const Axis& axis, double band_top,
                       double y) {
    const double x1 = axis.x(m.start_ns);
    const double x2 = axis.x(m.end_ns);
    Dimension d{
        m.parameter, m.exact_ns, m.role, x1,         x2, y, std::abs(x2 - x1) < 2 * TIP_LENGTH + 2,
        band_top,    true,       {},     m.backwards};
    const double baseline = y + CENTRING;
    d.label = piece.label_left ? label_at(piece.label_to(), baseline, m.label, Anchor::end)
                               : label_at(piece.label_from(), baseline, m.label);
    return d;
}

// Lines across the band between x0 and x1, each rising one band height over
// half of it; a band too short for one is crossed corner to corner.
std::vector<Point> hatching_of(double x0, double x1, double high, double low) {
    const double run = (low - high) / 2;
    std::vector<Point> ends;
    for (double x = x0; x + run <= x1; x += HATCH_PITCH) {
        ends.push_back({x, low});
        ends.push_back({x + run, high});
    }
    if (ends.empty() && x1 > x0) ends = {{x0, low}, {x1, high}, {x0, high}, {x1, low}};
    return ends;
}

Trace trace_of(const std::vector<Stretch>& stretches, const Axis& axis, double top) {
    const double high = top + TRACE_HIGH;
    const double low = top + TRACE_LOW;
    const double middle = (high + low) / 2;
    Trace drawn;
    const Stretch* before = nullptr;
    for (const Stretch& s : stretches) {
        const double x0 = axis.x(s.from_ns);
        const double x1 = axis.x(s.to_ns);
        Outline outline{{}, false, s.level, full_decimal(s.from_ns), full_decimal(s.to_ns), {}};
        if (s.level == Level::high || s.level == Level::low) {
            const double y = s.level == Level::high ? high : low;
            const bool edge = before &&
                              (before->level == Level::high || before->level == Level::low) &&
                              before->level != s.level;
            if (edge) outline.points.push_back({x0, y == high ? low : high});
            outline.points.push_back({x0, y});
            outline.points.push_back({x1, y});
        } else if (s.level == Level::floating) {
            outline.points = {{x0, middle}, {x1, middle}};
        } else {
            // A bus that holds something, or may be changing: two lines
            // crossing at each end.
            const double slant = std::min(3.0, (x1 - x0) / 2);
            outline.points = {{x0, middle}, {x0 + slant, high}, {x1 - slant, high},
                              {x1, middle}, {x1 - slant, low},  {x0 + slant, low}};
            outline.closed = true;
            if (s.level == Level::changing)
                outline.hatching = hatching_of(x0 + slant, x1 - slant, high, low);
            if (!s.text.empty() && x1 - x0 >= text_width(s.text) + 2 * slant + 8)
                drawn.texts.push_back(label_at((x0 + x1) / 2, middle + CENTRING,
                                               std::string(s.text), Anchor::middle));
        }
        drawn.outlines.push_back(std::move(outline));
        before = &s;
    }
    return drawn;
}

// What a lane holds: a dimension, or a check's margin.
struct Entry {
    Measure measure;
    bool margin = false;
    bool passes = false;
};

struct LaneWork {
    std::string name;
    const std::vector<Stretch>* trace;  // none for a check
    std::vector<Entry> entries;
};

// The chip's lanes, the memory's under them, then the checks'.
std::vector<LaneWork> lanes_of(const BusCycle& cycle, const std::vector<MemorySide>& memories,
                               const std::vector<CheckPicture>& checks) {
    std::vector<LaneWork> lanes;
    for (const SignalTrace& trace : cycle.traces)
        lanes.push_back({std::string(signal_name(trace.signal)), &trace.stretches, {}});
    for (const Interval& interval : cycle.intervals)
        lanes[static_cast<int>(interval.signal)].entries.push_back(
            {{interval.parameter, full_decimal(interval.value), "timing", interval.start_ns,
              interval.end_ns,
              interval.parameter + " " + one_decimal_as_shown(interval.value) + " ns",
              interval.backwards}});
    for (const MemorySide& memory : memories) {
        if (memory.kind != cycle.kind) continue;
        const std::size_t first = lanes.size();
        for (const MemoryLane& lane : memory.lanes)
            lanes.push_back({lane.name, &lane.stretches, {}});
        for (const DeviceTime& time : memory.times)
            lanes[first + static_cast<std::size_t>(time.lane)].entries.push_back(
                {{time.parameter, full_decimal(time.value),
                  time.source == ValueSource::device ? "device" : "board", time.start_ns,
                  time.end_ns, time.parameter + " " + one_decimal_as_shown(time.value) + " ns"}});
    }
    for (const CheckPicture& check : checks) {
        if (check.cycle != cycle.kind) continue;
        const double available_end = check.start_ns + check.available_ns;
        const double required_end = check.start_ns + check.required_ns;
        lanes.push_back(
            {check.name,
             nullptr,
             {{{check.name, check.available_exact, "available", check.start_ns, available_end,
                check.available_label}},
              {{check.required_name, check.required_exact, "required", check.start_ns, required_end,
                check.required_label}},
              {{check.name, check.margin_exact, check.passes ? "margin pass" : "margin fail",
                required_end, available_end, check.margin_label},
               true,
               check.passes}}});
    }
    return lanes;
}

// A check's pieces (the available time, the required time, the margin) one
// under the other as the check reads: the chip's time, the margin, the
// memory's time under them. Every label stands right of the furthest end of
// the two times, so the extension lines that run up from the required time
// pass left of the labels above.
void stack_check(std::vector<Piece>& pieces) {
    Piece& available = pieces[0];
    Piece& required = pieces[1];
    Piece& margin = pieces[2];
    // The margin's bar runs between the two ends, so its label is right of
    // both already; the chip's label moves past the end of the memory's time.
    available.to = std::max(available.to, required.to);
    available.track = 0;
    margin.track = 1;
    required.track = 2;
    for (Piece& piece : pieces) piece.label_left = false;
}

// The lines of a lane's name: words joined while they fit, a longer word on
// a line of its own.
std::vector<std::string> name_lines_of(std::string_view name) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= name.size()) {
        std::size_t space = name.find(' ', from);
        if (space == std::string_view::npos) space = name.size();
        const std::string_view word = name.substr(from, space - from);
        if (!lines.empty() && !lines.back().empty() &&
            lines.back().size() + 1 + word.size() <= NAME_LINE_LENGTH)
            (lines.back() += ' ') += word;
        else if (!word.empty() || lines.empty())
            lines.emplace_back(word);
        from = space + 1;
    }
    return lines;
}

double name_width(std::string_view name) {
    double widest = 0;
    for (const std::string& line : name_lines_of(name)) widest = std::max(widest, text_width(line));
    return widest;
}

Lane lay_out_lane(const LaneWork& work, const Axis& axis, double left_bound, double top,
                  CycleDrawing& drawing) {
    std::vector<Piece> pieces;
    for (const Entry& entry : work.entries) {
        if (!entry.margin) {
            pieces.push_back(piece_of(entry.measure, axis));
            continue;
        }
        const double a = axis.x(entry.measure.start_ns);
        const double b = axis.x(entry.measure.end_ns);
        pieces.push_back(
            Piece{std::min(a, b), std::max(a, b), {}, text_width(entry.measure.label)});
    }
    if (work.trace)
        place_in_best_order(pieces, left_bound);
    else
        stack_check(pieces);

    Lane lane;
    lane.top = top;
    lane.band_bottom = work.trace ? top + BAND_HEIGHT : top;
    const double first = work.trace ? FIRST_TRACK : CHECK_FIRST_TRACK;
    const double pitch = work.trace ? TRACK_PITCH : CHECK_TRACK_PITCH;
    const int tracks = track_count(pieces);
    lane.bottom = lane.band_bottom + (tracks > 0 ? first + (tracks - 1) * pitch + LAST_TRACK : 0);
    // A trace's name is centred on the trace, two lines about its middle as
    // far as the lane's top allows; a check's stands beside its first track.
    const std::vector<std::string> lines = name_lines_of(work.name);
    double name_y = work.trace ? top + (TRACE_HIGH + TRACE_LOW) / 2 : lane.band_bottom + first;
    if (work.trace && lines.size() > 1)
        name_y = std::max(name_y - NAME_LINE_PITCH / 2, top + (ASCENT + DESCENT) / 2);
    lane.name = work.name;
    for (const std::string& line : lines) {
        lane.name_lines.push_back(label_at(MARGIN, name_y + CENTRING, line));
        name_y += NAME_LINE_PITCH;
    }
    lane.bottom = std::max(lane.bottom, lane.name_lines.back().bottom);
    if (work.trace) lane.trace = trace_of(*work.trace, axis, top);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Entry& entry = work.entries[i];
        const Piece& piece = pieces[i];
        const double y = lane.band_bottom + first + piece.track * pitch;
        if (!entry.margin) {
            drawing.dimensions.push_back(
                dimension_of(entry.measure, piece, axis, work.trace ? top + TRACE_LOW : top, y));
            continue;
        }
        Span span{entry.measure.parameter,
                  entry.measure.exact_ns,
                  entry.measure.role,
                  piece.from,
                  piece.to,
                  y - MARGIN_HALF_HEIGHT,
                  y + MARGIN_HALF_HEIGHT,
                  true,
                  {}};
        span.label =
            piece.label_left
                ? label_at(piece.label_to(), y + CENTRING, entry.measure.label, Anchor::end)
                : label_at(piece.label_from(), y + CENTRING, entry.measure.label);
        drawing.spans.push_back(std::move(span));
    }
    return lane;
}

struct TimeRange {
    double from_ns;
    double to_ns;
};

void lay_out_axis(const TimeRange& range, const Axis& axis, double top, CycleDrawing& drawing) {
    drawing.axis_y = top + AXIS_HEIGHT - 6;
    drawing.axis_from = axis.x(range.from_ns);
    drawing.axis_to = axis.x(range.to_ns);
    // The labels grow with the time's digits: a step wide enough that no two
    // of them meet, with a character's room between.
    TickStep ticks = tick_step(TICK_SPACING / axis.px_per_ns);
    std::vector<long long> multiples;
    for (int tries = 1;; ++tries) {
        multiples = tick_multiples(range.from_ns, range.to_ns, ticks);
        double widest = 0;
        for (long long k : multiples) widest = std::max(widest, text_width(tick_text(k, ticks)));
        if (widest + CHARACTER_WIDTH <= ticks.step() * axis.px_per_ns || tries == MOST_STEP_TRIES)
            break;
        ticks = next_step(ticks);
    }
    for (long long k : multiples) {
        const double x = axis.x(ticks.at(static_cast<double>(k)));
        drawing.ticks.push_back(x);
        drawing.tick_labels.push_back(
            label_at(x, drawing.axis_y - 6, tick_text(k, ticks), Anchor::middle));
    }
    const double after = drawing.tick_labels.empty()
                             ? drawing.axis_to
                             : std::max(drawing.axis_to, drawing.tick_labels.back().right);
    drawing.axis_unit = label_at(after + 8, drawing.axis_y + CENTRING, "ns");
}

std::string_view cycle_name(CycleKind kind) {
    return kind == CycleKind::read ? "Read cycle" : "Write cycle";
}

CycleDrawing lay_out_cycle(const BusCycle& cycle, const std::vector<MemorySide>& memories,
                           const std::vector<CheckPicture>& checks, const TimeRange& range,
                           const Axis& axis, double content_left, std::string_view heading,
                           double top) {
    CycleDrawing drawing;
    drawing.kind = cycle.kind;
    drawing.top = top;
    drawing.title = label_at(content_left, top + 15,
                             std::string(cycle_name(cycle.kind)) + ", " + std::string(heading));
    lay_out_axis(range, axis, top + TITLE_HEIGHT, drawing);
    for (int k = 0; k * cycle.tosc_ns <= cycle.drawn_ns; ++k)
        drawing.grid.push_back(axis.x(k * cycle.tosc_ns));
    double y = top + TITLE_HEIGHT + AXIS_HEIGHT;
    drawing.grid_top = y;
    for (const LaneWork& work : lanes_of(cycle, memories, checks)) {
        drawing.lanes.push_back(lay_out_lane(work, axis, axis.x(range.from_ns), y, drawing));
        y = drawing.lanes.back().bottom + LANE_GAP;
    }
    drawing.grid_bottom = y;
    for (const Window& window : cycle.windows) {
        const Lane& lane = drawing.lanes[static_cast<int>(window.signal)];
        const double a = axis.x(window.from_ns);
        const double b = axis.x(window.to_ns);
        drawing.spans.push_back({window.parameter,
                                 full_decimal(window.to_ns - window.from_ns),
                                 "window",
                                 std::min(a, b),
                                 std::max(a, b),
                                 lane.top + TRACE_HIGH,
                                 lane.top + TRACE_LOW,
                                 false,
                                 {}});
    }
    return drawing;
}

TimeRange time_range(const std::vector<BusCycle>& cycles, const std::vector<MemorySide>& memories,
                     const std::vector<CheckPicture>& checks) {
    TimeRange range{0, 0};
    auto take = [&](double t) {
        range.from_ns = std::min(range.from_ns, t);
        range.to_ns = std::max(range.to_ns, t);
    };
    for (const BusCycle& cycle : cycles) {
        take(cycle.drawn_ns);
        for (const Interval& interval : cycle.intervals) take(interval.end_ns);
    }
    for (const MemorySide& memory : memories)
        for (const DeviceTime& time : memory.times) take(time.end_ns);
    for (const CheckPicture& check : checks) {
        take(check.start_ns + check.available_ns);
        take(check.start_ns + check.required_ns);
    }
    return range;
}

struct Extent {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    void take(double from, double to) {
        left = std::min(left, from);
        right = std::max(right, to);
    }
    void take(const Label& label) { take(label.left, label.right); }
};

// What the time axis places: all but the titles and the lane names, which
// stand at fixed places on the left.
enum class Parts { timed, all };

Extent drawn_extent(const Diagram& diagram, Parts parts) {
    Extent extent;
    if (parts == Parts::all && diagram.heading) extent.take(*diagram.heading);
    for (const CycleDrawing& cycle : diagram.cycles) {
        extent.take(cycle.axis_from, cycle.axis_to);
        for (const Label& label : cycle.tick_labels) extent.take(label);
        extent.take(cycle.axis_unit);
        if (parts == Parts::all) extent.take(cycle.title);
        for (const Lane& lane : cycle.lanes) {
            if (parts == Parts::all)
                for (const Label& line : lane.name_lines) extent.take(line);
            for (const Label& text : lane.trace.texts) extent.take(text);
        }
        for (const Dimension& d : cycle.dimensions) {
            const double reach = d.tips_outside ? TIP_LENGTH : 0;
            extent.take(std::min(d.x1, d.x2) - reach, std::max(d.x1, d.x2) + reach);
            extent.take(d.label);
        }
        for (const Span& span : cycle.spans) {
            extent.take(span.x_from, span.x_to);
            if (span.labelled) extent.take(span.label);
        }
    }
    return extent;
}

void moved_right(Label& label, double dx) {
    label.x += dx;
    label.left += dx;
    label.right += dx;
}

// Everything placed on the time axis, by dx; the titles and the lane names
// stay.
void moved_right(Diagram& diagram, double dx) {
    for (CycleDrawing& cycle : diagram.cycles) {
        cycle.axis_from += dx;
        cycle.axis_to += dx;
        for (double& x : cycle.ticks) x += dx;
        for (Label& label : cycle.tick_labels) moved_right(label, dx);
        moved_right(cycle.axis_unit, dx);
        for (double& x : cycle.grid) x += dx;
        for (Lane& lane : cycle.lanes) {
            for (Outline& outline : lane.trace.outlines) {
                for (Point& p : outline.points) p.x += dx;
                for (Point& p : outline.hatching) p.x += dx;
            }
            for (Label& text : lane.trace.texts) moved_right(text, dx);
        }
        for (Dimension& d : cycle.dimensions) {
            d.x1 += dx;
            d.x2 += dx;
            moved_right(d.label, dx);
        }
        for (Span& span : cycle.spans) {
            span.x_from += dx;
            span.x_to += dx;
            moved_right(span.label, dx);
        }
    }
}

// The title given, in the font of the cycles' titles, which is wider than the
// labels' by the ratio of their sizes.
Label heading_label(std::string_view title) {
    Label label = label_at(MARGIN, MARGIN + 15, std::string(title));
    constexpr double RATIO = HEADING_FONT_SIZE / FONT_SIZE;
    label.right = label.left + (label.right - label.left) * RATIO;
    label.top = label.y - ASCENT * RATIO;
    label.bottom = label.y + DESCENT * RATIO;
    return label;
}

// ---- the legend --------------------------------------------------------------

struct LegendItem {
    LegendKind kind;
    std::string_view text;
};

constexpr LegendItem LEGEND_ITEMS[] = {
    {LegendKind::valid, "valid"},
    {LegendKind::changing, "changing"},
    {LegendKind::floating, "floating"},
    {LegendKind::window, "an edge, min to max"},
    {LegendKind::dimension, "a timing, to scale"},
    {LegendKind::margin_pass, "margin, passes"},
    {LegendKind::margin_fail, "margin, fails"},
};

// Under the last cycle, a row after another as the width allows.
void add_legend(Diagram& diagram) {
    const double band = TRACE_LOW - TRACE_HIGH;
    double row_top = diagram.height - MARGIN + LEGEND_GAP;
    double x = MARGIN;
    for (const LegendItem& item : LEGEND_ITEMS) {
        const double room = SAMPLE_WIDTH + SAMPLE_TEXT_GAP + text_width(item.text);
        if (x > MARGIN && x + room > diagram.width - MARGIN) {
            x = MARGIN;
            row_top += LEGEND_PITCH;
        }
        const double middle = row_top + band / 2;
        LegendEntry entry{item.kind, x, x + SAMPLE_WIDTH, row_top, row_top + band, {}, {}};
        const auto sample = [&](Level level) {
            const Axis at{x, 1};
            entry.outline =
                trace_of({Stretch{0, SAMPLE_WIDTH, level, ""}}, at, row_top - TRACE_HIGH)
                    .outlines.front();
        };
        switch (item.kind) {
            case LegendKind::valid:
                sample(Level::valid);
                break;
            case LegendKind::changing:
                sample(Level::changing);
                break;
            case LegendKind::floating:
                sample(Level::floating);
                break;
            case LegendKind::dimension:
                entry.top = entry.bottom = middle;
                break;
            case LegendKind::margin_pass:
            case LegendKind::margin_fail:
                entry.top = middle - MARGIN_HALF_HEIGHT;
                entry.bottom = middle + MARGIN_HALF_HEIGHT;
                break;
            case LegendKind::window:
                break;
        }
        entry.label =
            label_at(x + SAMPLE_WIDTH + SAMPLE_TEXT_GAP, middle + CENTRING, std::string(item.text));
        diagram.legend.push_back(std::move(entry));
        x += room + ENTRY_GAP;
    }
    diagram.height = std::ceil(row_top + band + MARGIN);
}

Diagram lay_out_at(const std::vector<BusCycle>& cycles, const std::vector<MemorySide>& memories,
                   const std::vector<CheckPicture>& checks, std::string_view heading,
                   const TimeRange& range, const Axis& axis, double content_left, double top) {
    Diagram diagram{0, 0, axis.px_per_ns, {}, {}, {}};
    double y = top;
    for (const BusCycle& cycle : cycles) {
        diagram.cycles.push_back(
            lay_out_cycle(cycle, memories, checks, range, axis, content_left, heading, y));
        y = diagram.cycles.back().grid_bottom + CYCLE_GAP;
    }
    diagram.height = y - CYCLE_GAP + MARGIN;
    return diagram;
}

}  // namespace

Diagram lay_out_diagram(const DiagramContent& content, std::string_view title, double px_per_ns) {
    const std::vector<BusCycle>& cycles = content.cycles;
    const std::vector<MemorySide>& memories = content.memories;
    const std::vector<CheckPicture>& checks = content.checks;
    const TimeRange range = time_range(cycles, memories, checks);
    if (!(px_per_ns > 0)) px_per_ns = scale_for(range.to_ns - range.from_ns, DRAWING_WIDTH);
    double names = 0;
    for (const BusCycle& cycle : cycles)
        for (const LaneWork& work : lanes_of(cycle, memories, checks))
            names = std::max(names, name_width(work.name));
    const double content_left = MARGIN + names + NAME_GAP;
    // Laid out from time 0 at x 0, then moved right to where the labels that
    // reach furthest left end at the names.
    Diagram diagram =
        lay_out_at(cycles, memories, checks, content.heading, range, Axis{0, px_per_ns},
                   content_left, title.empty() ? MARGIN : MARGIN + HEADING_HEIGHT);
    moved_right(diagram, std::round(content_left - drawn_extent(diagram, Parts::timed).left));
    if (!title.empty()) diagram.heading = heading_label(title);
    diagram.width = std::ceil(drawn_extent(diagram, Parts::all).right + MARGIN);
    add_legend(diagram);
    return diagram;
}

DiagramContent cycle_content(const DiagramContent& content, CycleKind kind) {
    DiagramContent alone{{}, {}, {}, content.heading};
    for (const BusCycle& cycle : content.cycles)
        if (cycle.kind == kind) alone.cycles.push_back(cycle);
    for (const MemorySide& memory : content.memories)
        if (memory.kind == kind) alone.memories.push_back(memory);
    for (const CheckPicture& check : content.checks)
        if (check.cycle == kind) alone.checks.push_back(check);
    return alone;
}

double scale_for(double span_ns, double width_px) {
    if (!(span_ns > 0)) return 1;
    int exponent = 0;
    std::frexp(width_px / span_ns, &exponent);
    return std::ldexp(1.0, exponent - 1);
}

}  // namespace acbus
