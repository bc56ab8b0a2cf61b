#include "pictures/svg_writer.h"

#include "pictures/number_text.h"

namespace acbus {
namespace {

constexpr double TIP_LENGTH = 6;
constexpr double TIP_HALF_WIDTH = 2.5;

// Classes rather than attributes on every element; in a page that holds
// several diagrams the rules are the same each time.
constexpr std::string_view STYLE = R"(
.trace{fill:none;stroke:black;stroke-width:1.2}
.shade{fill:#d8d8d8;stroke:none}
.grid{stroke:#b0b0b0;stroke-width:0.5;stroke-dasharray:2 2}
.axis,.tick{stroke:black;stroke-width:1}
.window{fill:#a0a0a0;fill-opacity:0.45;stroke:none}
.dimension line{stroke:black;stroke-width:1}
.dimension .extension{fill:none;stroke:#606060;stroke-width:0.5}
.tip{fill:black;stroke:none}
.margin.pass rect{fill:#1a9e1a}
.margin.fail rect{fill:#d01c1c}
.title{font-size:13px;font-weight:bold}
)";

std::string num(double value) {
    return shortest_text(value);
}

// A move to (x, y) and what follows it, added to path data.
void add_move(std::string& path, double x, double y, const std::string& then) {
    if (!path.empty()) path += ' ';
    path += 'M';
    path += num(x);
    path += ' ';
    path += num(y);
    path += then;
}

std::string_view anchor_name(Anchor anchor) {
    switch (anchor) {
        case Anchor::start:
            return "start";
        case Anchor::middle:
            return "middle";
        case Anchor::end:
            return "end";
    }
    return "start";
}

void write_text(std::string& out, const Label& label, std::string_view css_class = {}) {
    out += "<text";
    if (!css_class.empty()) out += " class=\"" + std::string(css_class) + "\"";
    out += " x=\"" + num(label.x) + "\" y=\"" + num(label.y) + "\"";
    if (label.anchor != Anchor::start)
        out += " text-anchor=\"" + std::string(anchor_name(label.anchor)) + "\"";
    out += ">" + xml_escaped(label.text) + "</text>\n";
}

// A tip with its point at (x, y), pointing left when `left`.
void write_tip(std::string& out, double x, double y, bool left) {
    const double base = left ? x + TIP_LENGTH : x - TIP_LENGTH;
    out += "<polygon class=\"tip\" points=\"" + num(x) + "," + num(y) + " " + num(base) + "," +
           num(y - TIP_HALF_WIDTH) + " " + num(base) + "," + num(y + TIP_HALF_WIDTH) + "\"/>\n";
}

void write_dimension(std::string& out, const Dimension& d) {
    out += "<g class=\"dimension\" data-parameter=\"" + xml_escaped(d.parameter) + "\" data-ns=\"" +
           d.exact_ns + "\" data-role=\"" + d.role + "\">\n";
    if (d.extended)
        out += "<path class=\"extension\" d=\"M" + num(d.x1) + " " + num(d.extension_top) + " V" +
               num(d.y) + " M" + num(d.x2) + " " + num(d.extension_top) + " V" + num(d.y) +
               "\"/>\n";
    out += "<line x1=\"" + num(d.x1) + "\" y1=\"" + num(d.y) + "\" x2=\"" + num(d.x2) + "\" y2=\"" +
           num(d.y) + "\"/>\n";
    // Each tip points away from the line's middle, or towards it from outside
    // when the line is too short to hold both.
    const bool rightwards = d.x2 >= d.x1;
    write_tip(out, d.x1, d.y, rightwards != d.tips_outside);
    write_tip(out, d.x2, d.y, rightwards == d.tips_outside);
    write_text(out, d.label);
    out += "</g>\n";
}

void write_span(std::string& out, const Span& span) {
    const std::string rect = "<rect x=\"" + num(span.x_from) + "\" y=\"" + num(span.top) +
                             "\" width=\"" + num(span.x_to - span.x_from) + "\" height=\"" +
                             num(span.bottom - span.top) + "\"/>\n";
    if (span.role == "window") {
        out += "<g class=\"window\" data-parameter=\"" + xml_escaped(span.name) + "\" data-ns=\"" +
               span.exact_ns + "\">\n" + rect + "</g>\n";
        return;
    }
    out += "<g class=\"" + span.role + "\" data-check=\"" + xml_escaped(span.name) +
           "\" data-ns=\"" + span.exact_ns + "\">\n" + rect;
    if (span.labelled) write_text(out, span.label);
    out += "</g>\n";
}

void write_lane(std::string& out, const Lane& lane, const CycleDrawing& cycle) {
    out += "<g class=\"lane\">\n";
    write_text(out, lane.name, "lane-name");
    if (!lane.trace.path.empty()) {
        std::string grid;
        for (double x : cycle.grid) add_move(grid, x, lane.top, " V" + num(lane.band_bottom));
        out += "<path class=\"grid\" d=\"" + grid + "\"/>\n";
        for (const std::string& shade : lane.trace.shades)
            out += "<path class=\"shade\" d=\"" + shade + "\"/>\n";
        out += "<path class=\"trace\" d=\"" + lane.trace.path + "\"/>\n";
        for (const Label& text : lane.trace.texts) write_text(out, text, "bus-text");
    }
    out += "</g>\n";
}

void write_cycle(std::string& out, const CycleDrawing& cycle) {
    out += "<g class=\"cycle\" data-cycle=\"";
    out += cycle.kind == CycleKind::read ? "read" : "write";
    out += "\">\n";
    write_text(out, cycle.title, "title");
    out += "<line class=\"axis\" x1=\"" + num(cycle.axis_from) + "\" y1=\"" + num(cycle.axis_y) +
           "\" x2=\"" + num(cycle.axis_to) + "\" y2=\"" + num(cycle.axis_y) + "\"/>\n";
    std::string ticks;
    for (double x : cycle.ticks) add_move(ticks, x, cycle.axis_y - 3, " v6");
    out += "<path class=\"tick\" d=\"" + ticks + "\"/>\n";
    for (const Label& label : cycle.tick_labels) write_text(out, label, "tick-label");
    write_text(out, cycle.axis_unit, "axis-unit");
    for (const Span& span : cycle.spans)
        if (span.role == "window") write_span(out, span);
    for (const Lane& lane : cycle.lanes) write_lane(out, lane, cycle);
    for (const Span& span : cycle.spans)
        if (span.role != "window") write_span(out, span);
    for (const Dimension& d : cycle.dimensions) write_dimension(out, d);
    out += "</g>\n";
}

}  // namespace

std::string xml_escaped(std::string_view text) {
    std::string out;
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

std::string svg_element(const Diagram& diagram, std::string_view title) {
    const std::string width = num(diagram.width);
    const std::string height = num(diagram.height);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
                      "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                      "\" data-px-per-ns=\"" + num(diagram.px_per_ns) +
                      "\" font-family=\"monospace\" font-size=\"" + num(FONT_SIZE) + "\">\n";
    out += "<title>" + xml_escaped(title) + "</title>\n";
    out += "<style type=\"text/css\">" + std::string(STYLE) + "</style>\n";
    out += "<rect class=\"paper\" x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height +
           "\" fill=\"white\"/>\n";
    for (const CycleDrawing& cycle : diagram.cycles) write_cycle(out, cycle);
    out += "</svg>\n";
    return out;
}

std::string svg_document(const Diagram& diagram, std::string_view title) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg_element(diagram, title);
}

}  // namespace acbus
