/*
 * Writes a laid-out plot as SVG text in one pass, with no positions worked out beyond the frame's
 * width and height. SVG paints in document order, so the white ground and the frame come first and
 * the dot last, on top of the curve. Colours and strokes come from the class rules in PLOT_STYLE,
 * which the page must hold.
 */
#include "pictures/plot_writer.h"

#include "pictures/svg_writer.h"
#include "print/number_text.h"

namespace acbus {
namespace {

std::string num(double v) {
    return px_text(v);
}

std::string text(const Label& label) {
    return "<text x=\"" + num(label.x) + "\" y=\"" + num(label.y) + "\" text-anchor=\"" +
           std::string(anchor_name(label.anchor)) + "\">" + xml_escaped(label.text) + "</text>\n";
}

std::string line(const Segment& segment, std::string_view css_class) {
    return "<line class=\"" + std::string(css_class) + "\" x1=\"" + num(segment.x1) + "\" y1=\"" +
           num(segment.y1) + "\" x2=\"" + num(segment.x2) + "\" y2=\"" + num(segment.y2) + "\"/>\n";
}

std::string ticks(const std::vector<PlotTick>& ticks) {
    std::string out;
    for (const PlotTick& tick : ticks) {
        out += line(tick.mark, "tick");
        // A tick keeps its mark even when the layout gave it no label.
        if (tick.label) out += text(*tick.label);
    }
    return out;
}

}  // namespace

std::string plot_svg(const PlotDrawing& plot) {
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" class=\"plot\" "
        "width=\"" +
        num(plot.width) + "\" height=\"" + num(plot.height) + "\" viewBox=\"0 0 " +
        num(plot.width) + " " + num(plot.height) + "\" font-family=\"monospace\" font-size=\"" +
        num(FONT_SIZE) + "\" data-check=\"" + xml_escaped(plot.check) + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + num(plot.width) + "\" height=\"" + num(plot.height) +
           "\" fill=\"white\"/>\n";
    // Without the page's rules this rectangle would take SVG's default black fill and hide the
    // white ground.
    out += "<rect class=\"frame\" x=\"" + num(plot.left) + "\" y=\"" + num(plot.top) +
           "\" width=\"" + num(plot.right - plot.left) + "\" height=\"" +
           num(plot.bottom - plot.top) + "\"/>\n";
    out += ticks(plot.crystal_ticks);
    out += text(plot.crystal_unit);
    out += ticks(plot.time_ticks);
    out += text(plot.time_unit);
    out += line(plot.required, "required");
    if (plot.fastest) out += line(*plot.fastest, "fastest");
    std::string points;
    for (const Point& p : plot.available) {
        // Pairs are parted by a space and the two numbers by a comma, as in "64,190 424,14".
        if (!points.empty()) points += ' ';
        points += num(p.x) + "," + num(p.y);
    }
    out += "<polyline class=\"available\" points=\"" + points + "\"/>\n";
    // No dot when the section's crystal lies outside the range sampled.
    if (plot.drawn)
        out += "<circle class=\"drawn\" cx=\"" + num(plot.drawn->x) + "\" cy=\"" +
               num(plot.drawn->y) + "\" r=\"" + num(plot.dot_radius) + "\"/>\n";
    out += "</svg>\n";
    return out;
}

}  // namespace acbus
