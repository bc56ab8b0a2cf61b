#include "pictures/plot_writer.h"

#include <algorithm>
#include <cmath>

#include "pictures/axis_ticks.h"
#include "pictures/diagram.h"
#include "pictures/svg_writer.h"
#include "print/number_text.h"

namespace acbus {
namespace {

constexpr double WIDTH = 440;
constexpr double HEIGHT = 230;
constexpr double LEFT = 64;  // the plot's area
constexpr double RIGHT = 424;
constexpr double TOP = 14;
constexpr double BOTTOM = 190;
constexpr double X_TICK_SPACING = 70;
constexpr double Y_TICK_SPACING = 32;
constexpr double UNIT_X = 14;  // the baseline's start of the time axis's unit
constexpr double UNIT_Y = TOP + 4;
// The characters of a time's label that fit left of the plot's area.
constexpr std::size_t Y_LABEL_ROOM = 8;

struct Scale {
    double from;
    double to;
    double px_from;
    double px_to;
    double at(double v) const { return px_from + (v - from) / (to - from) * (px_to - px_from); }
};

std::string num(double v) {
    return plain_shortest_text(v);
}

std::string text_at(double x, double y, std::string_view anchor, const std::string& text) {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + std::string(anchor) +
           "\">" + xml_escaped(text) + "</text>\n";
}

std::string vertical(double x, double y1, double y2, std::string_view css_class) {
    return "<line class=\"" + std::string(css_class) + "\" x1=\"" + num(x) + "\" y1=\"" + num(y1) +
           "\" x2=\"" + num(x) + "\" y2=\"" + num(y2) + "\"/>\n";
}

std::string horizontal(double y, double x1, double x2, std::string_view css_class) {
    return "<line class=\"" + std::string(css_class) + "\" x1=\"" + num(x1) + "\" y1=\"" + num(y) +
           "\" x2=\"" + num(x2) + "\" y2=\"" + num(y) + "\"/>\n";
}

}  // namespace

bool shows_drawn_crystal(const CheckPlot& plot) {
    return !plot.xtal_mhz.empty() && plot.drawn_mhz >= plot.xtal_mhz.front() &&
           plot.drawn_mhz <= plot.xtal_mhz.back();
}

std::string plot_svg(const CheckPlot& plot) {
    const double x_from = plot.xtal_mhz.front();
    const double x_to = std::max(plot.xtal_mhz.back(), x_from + 0.001);
    double y_from = std::min(plot.required_ns, plot.drawn_available_ns);
    double y_to = std::max(plot.required_ns, plot.drawn_available_ns);
    for (double v : plot.available_ns) {
        y_from = std::min(y_from, v);
        y_to = std::max(y_to, v);
    }
    const double pad = std::max((y_to - y_from) * 0.08, 1.0);
    y_from -= pad;
    y_to += pad;
    const Scale x{x_from, x_to, LEFT, RIGHT};
    const Scale y{y_from, y_to, BOTTOM, TOP};

    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" class=\"plot\" "
        "width=\"" +
        num(WIDTH) + "\" height=\"" + num(HEIGHT) + "\" viewBox=\"0 0 " + num(WIDTH) + " " +
        num(HEIGHT) + "\" font-family=\"monospace\" font-size=\"" + num(FONT_SIZE) +
        "\" data-check=\"" + xml_escaped(plot.check) + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + num(WIDTH) + "\" height=\"" + num(HEIGHT) +
           "\" fill=\"white\"/>\n";
    out += "<rect class=\"frame\" x=\"" + num(LEFT) + "\" y=\"" + num(TOP) + "\" width=\"" +
           num(RIGHT - LEFT) + "\" height=\"" + num(BOTTOM - TOP) + "\"/>\n";
    const TickStep xs = tick_step((x_to - x_from) * X_TICK_SPACING / (RIGHT - LEFT));
    for (long long k : tick_multiples(x_from, x_to, xs)) {
        const double px = x.at(xs.at(static_cast<double>(k)));
        out += vertical(px, BOTTOM, BOTTOM + 4, "tick");
        out += text_at(px, BOTTOM + 16, "middle", tick_text(k, xs));
    }
    out += text_at((LEFT + RIGHT) / 2, BOTTOM + 34, "middle", "crystal MHz");
    const TickStep ys = tick_step((y_to - y_from) * Y_TICK_SPACING / (BOTTOM - TOP));
    for (long long k : tick_multiples(y_from, y_to, ys)) {
        const double py = y.at(ys.at(static_cast<double>(k)));
        out += horizontal(py, LEFT - 4, LEFT, "tick");
        // A label below the frame's foot would meet the first crystal's, and
        // a wide one at its head the unit's.
        const std::string label = tick_text_within(k, ys, Y_LABEL_ROOM);
        const bool meets_unit = py + 4 < UNIT_Y + FONT_SIZE + 1 &&
                                LEFT - 6 - CHARACTER_WIDTH * static_cast<double>(label.size()) <
                                    UNIT_X + 2 * CHARACTER_WIDTH + 2;
        if (py + 4 <= BOTTOM && !meets_unit) out += text_at(LEFT - 6, py + 4, "end", label);
    }
    out += text_at(UNIT_X, UNIT_Y, "start", "ns");
    out += horizontal(y.at(plot.required_ns), LEFT, RIGHT, "required");
    if (plot.fastest_mhz && *plot.fastest_mhz >= x_from && *plot.fastest_mhz <= x_to)
        out += vertical(x.at(*plot.fastest_mhz), TOP, BOTTOM, "fastest");
    std::string points;
    for (std::size_t i = 0; i < plot.xtal_mhz.size(); ++i) {
        if (!points.empty()) points += ' ';
        points += num(x.at(plot.xtal_mhz[i])) + "," + num(y.at(plot.available_ns[i]));
    }
    out += "<polyline class=\"available\" points=\"" + points + "\"/>\n";
    if (shows_drawn_crystal(plot))
        out += "<circle class=\"drawn\" cx=\"" + num(x.at(plot.drawn_mhz)) + "\" cy=\"" +
               num(y.at(plot.drawn_available_ns)) + "\" r=\"3\"/>\n";
    out += "</svg>\n";
    return out;
}

}  // namespace acbus
