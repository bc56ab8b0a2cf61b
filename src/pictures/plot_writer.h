#pragma once
// A check's plot as an SVG element: the available time against the crystal
// frequency as a line, the required time as a dashed level, the fastest
// crystal as a dashed upright and the crystal of the section as a dot.

#include <string>

#include "pictures/check_pictures.h"

namespace acbus {

// Whether the section's own crystal lies in the plot's range, so that its dot
// is drawn.
bool shows_drawn_crystal(const CheckPlot& plot);

std::string plot_svg(const CheckPlot& plot);

}  // namespace acbus
