/*
 * Writes a laid-out diagram as SVG text by appending to one growing Svg buffer. svg_element writes
 * the root, the styles and the white ground, then hands each cycle to write_cycle, which calls a
 * writer for each kind of part; the legend follows. SVG paints in document order, so the order of
 * the calls decides what covers what. Positions come from the layout, apart from small ones such
 * as the corners of a tip. The plot writer uses the same rounding and escaping through px_text and
 * xml_escaped.
 */
#include "pictures/svg_writer.h"

#include <cmath>

#include "print/number_text.h"

namespace acbus {
namespace {

constexpr double TIP_HALF_WIDTH = 2.5;

// Classes rather than attributes on every element; in a page that holds
// several diagrams the rules are the same each time.
constexpr std::string_view STYLE = R"(
.trace path{fill:none;stroke:black;stroke-width:1.2}
.trace path.undefined{fill:#e6e6e6}
.trace path.hatch{stroke-width:0.5}
.grid{stroke:#b0b0b0;stroke-width:0.5;stroke-dasharray:2 2}
.axis,.tick{stroke:black;stroke-width:1}
.window rect{fill:#606060;fill-opacity:0.4;stroke:none}
.dimension line,.sample-dimension line{stroke:black;stroke-width:1}
.dimension .extension{fill:none;stroke:#606060;stroke-width:0.5}
.tip{fill:black;stroke:none}
.margin.pass rect,.sample.pass rect{fill:#1a9e1a}
.margin.fail rect,.sample.fail rect{fill:#d01c1c}
.title,.heading{font-size:13px;font-weight:bold}
)";

// A document of its own prints on one sheet, whatever its paper: the view
// box scaled into the page, its proportions kept.
constexpr std::string_view PRINTED_ALONE = R"(@page{margin:10mm}
@media print{svg:root{width:100%;height:100%}}
)";

// A capture's cycle over the computed one: in colour, above all else.
constexpr std::string_view MEASURED_STYLE = R"(
.measured path{fill:none;stroke:#1f5fd0;stroke-width:1.5}
.measured-note{fill:#1f5fd0}
)";

double hundredths(double px) {
    return std::round(px * 100) / 100 + 0.0;
}

// The document as it grows: texts as they are, coordinates to the
// hundredth of a px, which is finer than any screen or printer shows, and
// other numbers as the shortest text that reads back to them.
struct Svg {
    std::string text;

    // Appends without escaping, so that markup stays markup; names and labels go through escaped()
    // instead.
    Svg& operator<<(std::string_view more) {
        text += more;
        return *this;
    }
    // A coordinate or a length, in px.
    Svg& operator<<(double px) { return exactly(hundredths(px)); }
    // Does no rounding of its own, which the scale in data-px-per-ns needs: a small number such as
    // 0.004 would come out as 0 through operator<<.
    Svg& exactly(double value) {
        char buffer[SHORTEST_TEXT_ROOM];
        text.append(buffer, write_plain_shortest_text(value, buffer));
        return *this;
    }
    // Text content or an attribute's value.
    Svg& escaped(std::string_view more) {
        text += xml_escaped(more);
        return *this;
    }
};

void write_text(Svg& out, const Label& label, std::string_view css_class = {}) {
    out << "<text";
    if (!css_class.empty()) out << " class=\"" << css_class << "\"";
    out << " x=\"" << label.x << "\" y=\"" << label.y << "\"";
    if (label.anchor != Anchor::start)
        out << " text-anchor=\"" << anchor_name(label.anchor) << "\"";
    out << ">";
    out.escaped(label.text) << "</text>\n";
}

// A move to (x, y) and what follows it, added to path data.
void write_move(Svg& out, bool first, double x, double y) {
    // The space keeps a later move apart from the number before it, as in "M10 5 V20 M30 5".
    out << (first ? "M" : " M") << x << " " << y;
}

void write_outline(Svg& out, const Outline& outline) {
    bool first = true;
    for (const Point& p : outline.points) {
        out << (first ? "M" : " L") << p.x << " " << p.y;
        first = false;
    }
    if (outline.closed) out << " Z";
}

// A tip with its point at (x, y), pointing left when `left`.
void write_tip(Svg& out, double x, double y, bool left) {
    // The base lies behind the point: a tip at 100 that points left has its base at 100 +
    // TIP_LENGTH.
    const double base = left ? x + TIP_LENGTH : x - TIP_LENGTH;
    out << "<polygon class=\"tip\" points=\"" << x << "," << y << " " << base << ","
        << y - TIP_HALF_WIDTH << " " << base << "," << y + TIP_HALF_WIDTH << "\"/>\n";
}

void write_dimension(Svg& out, const Dimension& d) {
    out << "<g class=\"dimension\" data-parameter=\"";
    out.escaped(d.parameter) << "\" data-ns=\"" << d.exact_ns << "\" data-role=\"" << d.role
                             << "\"";
    if (d.backwards) out << " data-backwards=\"true\"";
    out << ">\n";
    if (d.extended) {
        out << "<path class=\"extension\" d=\"";
        // Two uprights in one path, each from extension_top to the dimension's line; V changes
        // only y, so x carries over from the move.
        write_move(out, true, d.x1, d.extension_top);
        out << " V" << d.y;
        write_move(out, false, d.x2, d.extension_top);
        out << " V" << d.y << "\"/>\n";
    }
    out << "<line x1=\"" << d.x1 << "\" y1=\"" << d.y << "\" x2=\"" << d.x2 << "\" y2=\"" << d.y
        << "\"/>\n";
    // Each tip points away from the line's middle, or towards it from outside
    // when the line is too short to hold both.
    const bool rightwards = d.x2 >= d.x1;
    // From x1 = 10 to x2 = 50 with the tips inside, the first points left and the second right,
    // each touching its end. With tips_outside both flip and their bases lie beyond the ends, at
    // 10 - TIP_LENGTH and 50 + TIP_LENGTH.
    write_tip(out, d.x1, d.y, rightwards != d.tips_outside);
    write_tip(out, d.x2, d.y, rightwards == d.tips_outside);
    write_text(out, d.label);
    out << "</g>\n";
}

void write_span(Svg& out, const Span& span) {
    const bool window = span.role == "window";
    // The role doubles as the CSS class, and it also picks the attribute: a window names a
    // parameter, any other span a check.
    out << "<g class=\"" << span.role << (window ? "\" data-parameter=\"" : "\" data-check=\"");
    out.escaped(span.name) << "\" data-ns=\"" << span.exact_ns << "\">\n";
    // A negative width is an error in SVG, so x_from must not lie right of x_to.
    out << "<rect x=\"" << span.x_from << "\" y=\"" << span.top << "\" width=\""
        << span.x_to - span.x_from << "\" height=\"" << span.bottom - span.top << "\"/>\n";
    if (span.labelled) write_text(out, span.label);
    out << "</g>\n";
}

// Each stretch a path of its own, which says what it is and, on the time
// axis, when.
void write_stretch(Svg& out, const Outline& outline, bool timed = true) {
    out << "<path class=\"" << level_name(outline.level) << "\"";
    if (timed)
        out << " data-from-ns=\"" << outline.from_ns << "\" data-to-ns=\"" << outline.to_ns << "\"";
    out << " d=\"";
    write_outline(out, outline);
    out << "\"/>\n";
    if (outline.hatching.empty()) return;
    out << "<path class=\"hatch\" d=\"";
    // The points come in pairs, one stroke each: four points give 0 to 1 and 2 to 3. Testing i + 1
    // leaves out an unpaired last point.
    for (std::size_t i = 0; i + 1 < outline.hatching.size(); i += 2) {
        const Point& from = outline.hatching[i];
        const Point& to = outline.hatching[i + 1];
        write_move(out, i == 0, from.x, from.y);
        out << " L" << to.x << " " << to.y;
    }
    out << "\"/>\n";
}

void write_lane(Svg& out, const Lane& lane, const CycleDrawing& cycle) {
    out << "<g class=\"lane\"";
    // A lane without outlines is only its name: it gets no signal attribute, grid or bus texts.
    if (!lane.trace.outlines.empty()) {
        out << " data-signal=\"";
        out.escaped(lane.name) << "\"";
    }
    out << ">\n";
    for (const Label& line : lane.name_lines) write_text(out, line, "lane-name");
    if (!lane.trace.outlines.empty()) {
        out << "<path class=\"grid\" d=\"";
        bool first = true;
        for (double x : cycle.grid) {
            write_move(out, first, x, lane.top);
            out << " V" << lane.band_bottom;
            first = false;
        }
        out << "\"/>\n<g class=\"trace\">\n";
        for (const Outline& outline : lane.trace.outlines) write_stretch(out, outline);
        out << "</g>\n";
        for (const Label& text : lane.trace.texts) write_text(out, text, "bus-text");
    }
    out << "</g>\n";
}

void write_segments(Svg& out, const std::vector<Point>& segments) {
    // Same pairing as the hatching; with no points the loop writes nothing, and i + 1 avoids the
    // wrap of size() - 1 at zero.
    for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
        write_move(out, i == 0, segments[i].x, segments[i].y);
        out << " L" << segments[i + 1].x << " " << segments[i + 1].y;
    }
}

// The measured lines, each edge a path of its own that says when it came
// and what it changed to, and the note of what they are.
void write_measured(Svg& out, const CycleDrawing& cycle) {
    // svg_element adds MEASURED_STYLE on the same flag, so the two tests must stay alike or the
    // lines lose their rules.
    if (!cycle.measured_noted) return;
    out << "<g class=\"measured\"";
    if (!cycle.measured_at_ns.empty()) out << " data-at-ns=\"" << cycle.measured_at_ns << "\"";
    out << ">\n";
    for (const MeasuredOverlay& overlay : cycle.measured) {
        out << "<g class=\"measured-line\" data-signal=\"";
        out.escaped(overlay.signal) << "\">\n";
        if (!overlay.segments.empty()) {
            out << "<path class=\"measured-level\" d=\"";
            write_segments(out, overlay.segments);
            out << "\"/>\n";
        }
        for (const MeasuredEdgeDrawing& edge : overlay.edges) {
            // The view of one character is needed: a bare char would convert to double, and '1'
            // would be written as 49.
            out << "<path class=\"measured-edge\" data-ns=\"" << edge.exact_ns << "\" data-level=\""
                << std::string_view(&edge.level, 1) << "\" d=\"";
            write_segments(out, edge.segments);
            out << "\"/>\n";
        }
        out << "</g>\n";
    }
    write_text(out, cycle.measured_note, "measured-note");
    out << "</g>\n";
}

void write_cycle(Svg& out, const CycleDrawing& cycle) {
    out << "<g class=\"cycle\" data-cycle=\"" << (cycle.kind == CycleKind::read ? "read" : "write")
        << "\">\n";
    write_text(out, cycle.title, "title");
    out << "<line class=\"axis\" x1=\"" << cycle.axis_from << "\" y1=\"" << cycle.axis_y
        << "\" x2=\"" << cycle.axis_to << "\" y2=\"" << cycle.axis_y << "\"/>\n";
    out << "<path class=\"tick\" d=\"";
    bool first = true;
    for (double x : cycle.ticks) {
        // The mark straddles the axis: with axis_y at 100 it starts at 97, and the relative v6
        // takes it to 103.
        write_move(out, first, x, cycle.axis_y - 3);
        out << " v6";
        first = false;
    }
    out << "\"/>\n";
    for (const Label& label : cycle.tick_labels) write_text(out, label, "tick-label");
    write_text(out, cycle.axis_unit, "axis-unit");
    // The windows over the traces, which show through them.
    for (const Lane& lane : cycle.lanes) write_lane(out, lane, cycle);
    // The dimensions follow the spans, so that their lines stay readable over the filled
    // rectangles, and the measured lines come last, above both.
    for (const Span& span : cycle.spans) write_span(out, span);
    for (const Dimension& d : cycle.dimensions) write_dimension(out, d);
    write_measured(out, cycle);
    out << "</g>\n";
}

// Each sample in the classes of what it shows, so that it looks the same.
void write_legend_entry(Svg& out, const LegendEntry& entry) {
    switch (entry.kind) {
        case LegendKind::valid:
        case LegendKind::changing:
        case LegendKind::floating:
            out << "<g class=\"trace\">\n";
            write_stretch(out, entry.outline, false);
            out << "</g>\n";
            break;
        case LegendKind::window:
        case LegendKind::margin_pass:
        case LegendKind::margin_fail: {
            const std::string_view css = entry.kind == LegendKind::window        ? "window"
                                         : entry.kind == LegendKind::margin_pass ? "sample pass"
                                                                                 : "sample fail";
            out << "<g class=\"" << css << "\"><rect x=\"" << entry.x_from << "\" y=\"" << entry.top
                << "\" width=\"" << entry.x_to - entry.x_from << "\" height=\""
                << entry.bottom - entry.top << "\"/></g>\n";
            break;
        }
        case LegendKind::dimension:
            // A class apart from "dimension", so a tool that gathers the intervals by that class
            // does not take the sample for one.
            out << "<g class=\"sample-dimension\"><line x1=\"" << entry.x_from << "\" y1=\""
                << entry.top << "\" x2=\"" << entry.x_to << "\" y2=\"" << entry.top << "\"/>\n";
            write_tip(out, entry.x_from, entry.top, true);
            write_tip(out, entry.x_to, entry.top, false);
            out << "</g>\n";
            break;
    }
    write_text(out, entry.label, "legend-text");
}

void write_legend(Svg& out, const std::vector<LegendEntry>& legend) {
    out << "<g class=\"legend\">\n";
    for (const LegendEntry& entry : legend) write_legend_entry(out, entry);
    out << "</g>\n";
}

}  // namespace

std::string_view anchor_name(Anchor anchor) {
    switch (anchor) {
        case Anchor::start:
            return "start";
        case Anchor::middle:
            return "middle";
        case Anchor::end:
            return "end";
    }
    // Reached only by a value that is none of the enumerators.
    return "start";
}

// Shares hundredths with Svg, so plots and diagrams round alike.
std::string px_text(double px) {
    return plain_shortest_text(hundredths(px));
}

// One pass over the input, so the & of an entity just written is not escaped again: "a<b" gives
// "a&lt;b", never "a&amp;lt;b". In UTF-8 the bytes of other characters match none of the four and
// pass through as they are.
std::string xml_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string svg_element(const Diagram& diagram, std::string_view title, bool alone) {
    Svg out;
    // Room for 64 KiB at the start saves regrowing; a longer document still grows.
    out.text.reserve(1 << 16);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << diagram.width
        << "\" height=\"" << diagram.height << "\" viewBox=\"0 0 " << diagram.width << " "
        << diagram.height << "\" data-px-per-ns=\"";
    out.exactly(diagram.px_per_ns)
        << "\" font-family=\"monospace\" font-size=\"" << FONT_SIZE << "\">\n";
    out << "<title>";
    out.escaped(title) << "</title>\n";
    // The print rules go in only when alone: inside a page an @page rule would reach the whole
    // page's margins.
    out << "<style type=\"text/css\">" << STYLE << (alone ? PRINTED_ALONE : "") << "</style>\n";
    // One cycle with measurements is enough for the rules, and break keeps them from being written
    // twice.
    for (const CycleDrawing& cycle : diagram.cycles)
        if (cycle.measured_noted) {
            out << "<style type=\"text/css\">" << MEASURED_STYLE << "</style>\n";
            break;
        }
    out << "<rect class=\"paper\" x=\"0\" y=\"0\" width=\"" << diagram.width << "\" height=\""
        << diagram.height << "\" fill=\"white\"/>\n";
    if (diagram.heading) write_text(out, *diagram.heading, "heading");
    for (const CycleDrawing& cycle : diagram.cycles) write_cycle(out, cycle);
    write_legend(out, diagram.legend);
    out << "</svg>\n";
    // text is a member, so a plain return would copy it; the move hands over the buffer.
    return std::move(out.text);
}

std::string svg_document(const Diagram& diagram, std::string_view title) {
    // The XML declaration must be the very first thing in the document, without even a space
    // before it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg_element(diagram, title, true);
}

}  // namespace acbus
