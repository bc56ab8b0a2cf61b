#pragma once
// A check's plot as an SVG element: the available time against the crystal
// frequency as a line, the required time as a dashed level, the fastest
// crystal as a dashed upright and the crystal of the section as a dot.

#include <string>
#include <string_view>

#include "pictures/check_pictures.h"

namespace acbus {

// The rules of the plots' classes, once in a page for all its plots.
inline constexpr std::string_view PLOT_STYLE =
    R"(.plot .frame{fill:none;stroke:black;stroke-width:1}
.plot .tick{stroke:black;stroke-width:1}
.plot .available{fill:none;stroke:black;stroke-width:1.5}
.plot .required{stroke:black;stroke-width:1;stroke-dasharray:6 3}
.plot .fastest{stroke:#404040;stroke-width:1;stroke-dasharray:2 2}
.plot .drawn{fill:black}
)";

// Whether the section's own crystal lies in the plot's range, so that its dot
// is drawn.
bool shows_drawn_crystal(const CheckPlot& plot);

std::string plot_svg(const CheckPlot& plot);

}  // namespace acbus
