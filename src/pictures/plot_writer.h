#pragma once
// A laid-out plot as an SVG element for a page to hold: the available time
// as a line, the required time as a dashed level, the fastest crystal as a
// dashed upright and the crystal of the section as a dot, each drawn by its
// class, whose rules the page holds once for all its plots.

#include <string>
#include <string_view>

#include "pictures/plot_layout.h"

namespace acbus {

inline constexpr std::string_view PLOT_STYLE =
    R"(.plot .frame{fill:none;stroke:black;stroke-width:1}
.plot .tick{stroke:black;stroke-width:1}
.plot .available{fill:none;stroke:black;stroke-width:1.5}
.plot .required{stroke:black;stroke-width:1;stroke-dasharray:6 3}
.plot .fastest{stroke:#404040;stroke-width:1;stroke-dasharray:2 2}
.plot .drawn{fill:black}
)";

std::string plot_svg(const PlotDrawing& plot);

}  // namespace acbus
