#include "pictures/plot_layout.h"

#include <algorithm>

#include "pictures/axis_ticks.h"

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
constexpr double TICK_LENGTH = 4;
constexpr double UNIT_X = 14;  // the baseline's start of the time axis's unit
constexpr double UNIT_Y = TOP + 4;
// The characters of a time's label that fit left of the plot's area.
constexpr std::size_t Y_LABEL_ROOM = 8;
constexpr double DOT_RADIUS = 3;

// The range of times that holds the required one and every available one,
// with some room above and below.
PlotScale time_scale(const CheckPlot& plot) {
    double from = std::min(plot.required_ns, plot.drawn_available_ns);
    double to = std::max(plot.required_ns, plot.drawn_available_ns);
    for (double v : plot.available_ns) {
        from = std::min(from, v);
        to = std::max(to, v);
    }
    const double pad = std::max((to - from) * 0.08, 1.0);
    return {from - pad, to + pad, BOTTOM, TOP};
}

std::vector<PlotTick> crystal_ticks(const PlotScale& x) {
    std::vector<PlotTick> ticks;
    const TickStep step = tick_step((x.to - x.from) * X_TICK_SPACING / (RIGHT - LEFT));
    for (long long k : tick_multiples(x.from, x.to, step)) {
        const double value = step.at(static_cast<double>(k));
        const double px = x.at(value);
        ticks.push_back({value,
                         {px, BOTTOM, px, BOTTOM + TICK_LENGTH},
                         label_at(px, BOTTOM + 16, tick_text(k, step), Anchor::middle)});
    }
    return ticks;
}

std::vector<PlotTick> time_ticks(const PlotScale& y, const Label& unit) {
    std::vector<PlotTick> ticks;
    const TickStep step = tick_step((y.to - y.from) * Y_TICK_SPACING / (BOTTOM - TOP));
    for (long long k : tick_multiples(y.from, y.to, step)) {
        const double value = step.at(static_cast<double>(k));
        const double py = y.at(value);
        PlotTick tick{value, {LEFT - TICK_LENGTH, py, LEFT, py}, std::nullopt};
        Label label =
            label_at(LEFT - 6, py + 4, tick_text_within(k, step, Y_LABEL_ROOM), Anchor::end);
        // A label below the frame's foot would meet the first crystal's, and
        // a wide one at its head the unit's: its box less than a pixel under
        // the unit's, and reaching to two pixels right of it.
        const bool meets_unit = label.top < unit.bottom + 1 && label.left < unit.right + 2;
        if (label.y <= BOTTOM && !meets_unit) tick.label = std::move(label);
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

}  // namespace

double PlotScale::at(double value) const {
    return px_from + (value - from) / (to - from) * (px_to - px_from);
}

PlotDrawing lay_out_plot(const CheckPlot& plot) {
    const double x_from = plot.xtal_mhz.front();
    // A range of one crystal is drawn a kHz wide.
    const PlotScale x{x_from, std::max(plot.xtal_mhz.back(), x_from + 0.001), LEFT, RIGHT};
    const PlotScale y = time_scale(plot);
    const Label time_unit = label_at(UNIT_X, UNIT_Y, "ns");
    PlotDrawing drawing{plot.check,
                        WIDTH,
                        HEIGHT,
                        LEFT,
                        TOP,
                        RIGHT,
                        BOTTOM,
                        x,
                        y,
                        crystal_ticks(x),
                        label_at((LEFT + RIGHT) / 2, BOTTOM + 34, "crystal MHz", Anchor::middle),
                        time_ticks(y, time_unit),
                        time_unit,
                        {LEFT, y.at(plot.required_ns), RIGHT, y.at(plot.required_ns)},
                        std::nullopt,
                        {},
                        std::nullopt,
                        DOT_RADIUS};
    if (plot.fastest_mhz && *plot.fastest_mhz >= x.from && *plot.fastest_mhz <= x.to)
        drawing.fastest = Segment{x.at(*plot.fastest_mhz), TOP, x.at(*plot.fastest_mhz), BOTTOM};
    for (std::size_t i = 0; i < plot.xtal_mhz.size(); ++i)
        drawing.available.push_back({x.at(plot.xtal_mhz[i]), y.at(plot.available_ns[i])});
    // The dot where the section's own crystal lies in the range.
    if (plot.drawn_mhz >= plot.xtal_mhz.front() && plot.drawn_mhz <= plot.xtal_mhz.back())
        drawing.drawn = Point{x.at(plot.drawn_mhz), y.at(plot.drawn_available_ns)};
    return drawing;
}

}  // namespace acbus
