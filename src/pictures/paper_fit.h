#pragma once
// A cycle's diagram laid out for a printed page of its own: at the scale
// that prints its labels largest on A4 and on Letter, upright or turned on
// its side, where it must shrink to fit.

#include <string_view>

#include "pictures/diagram.h"
#include "pictures/diagram_layout.h"

namespace acbus {

// The room a diagram has on its page, in whole mm: inside margins of 10 mm,
// what A4 and Letter both hold, less a little for the page's own box.
inline constexpr double PAPER_MARGIN_MM = 10;
inline constexpr double PAPER_SHORT_MM = 190;
inline constexpr double PAPER_LONG_MM = 255;
inline constexpr double PAPER_TURNED_LONG_MM = 259;
inline constexpr double PAPER_TURNED_SHORT_MM = 185;

// How large a diagram prints at its best, in mm on paper for each px: its
// own size where it fits (0.2646 mm for a px of 1/96 inch), smaller where it
// must shrink.
double printed_mm_per_px(const Diagram& diagram);

// How high a label's box prints, in pt, at that size.
double printed_label_pt(const Diagram& diagram);

// Whether the diagram prints larger turned on its side.
bool prints_wide(const Diagram& diagram);

// The height a label's box must have on paper, in pt, with a little room
// for the printer's rounding of the size: 8 pt is the least that reads.
inline constexpr double LEGIBLE_LABEL_PT = 8.25;

// The content, one cycle as a rule, laid out for its page: at the screen's
// scale where that prints every label legible, else at the widest of the
// narrower scales tried (the screen's less a sixteenth at a time, down to a
// quarter) that does, or where none does, that prints within 1% of the
// largest. Narrower, a diagram takes more tracks as its labels crowd, so
// each is laid out.
Diagram paper_diagram(const DiagramContent& content, std::string_view title);

}  // namespace acbus
