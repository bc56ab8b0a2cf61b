#include "pictures/paper_fit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace acbus {
namespace {

// A px of the picture on paper at its own size: 1/96 inch; a pt, 1/72.
constexpr double MM_PER_PX = 25.4 / 96;
constexpr double MM_PER_PT = 25.4 / 72;

double upright_mm_per_px(const Diagram& diagram) {
    return std::min({MM_PER_PX, PAPER_SHORT_MM / diagram.width, PAPER_LONG_MM / diagram.height});
}

double turned_mm_per_px(const Diagram& diagram) {
    return std::min(
        {MM_PER_PX, PAPER_TURNED_LONG_MM / diagram.width, PAPER_TURNED_SHORT_MM / diagram.height});
}

// The scales tried, in sixteenths of the screen's.
constexpr int SIXTEENTHS = 16;
constexpr int FEWEST_SIXTEENTHS = 4;
constexpr double NEARLY_AS_LARGE = 0.99;

}  // namespace

double printed_mm_per_px(const Diagram& diagram) {
    return std::max(upright_mm_per_px(diagram), turned_mm_per_px(diagram));
}

bool prints_wide(const Diagram& diagram) {
    return turned_mm_per_px(diagram) > upright_mm_per_px(diagram);
}

double printed_label_pt(const Diagram& diagram) {
    return printed_mm_per_px(diagram) * (ASCENT + DESCENT) / MM_PER_PT;
}

Diagram paper_diagram(const DiagramContent& content, std::string_view title) {
    Diagram screen = lay_out_diagram(content, title);
    if (printed_label_pt(screen) >= LEGIBLE_LABEL_PT) return screen;
    // Sixteenths of a power of two: every scale tried is exact in binary
    // and short in decimal.
    std::vector<Diagram> tried;
    tried.push_back(std::move(screen));
    double largest = printed_label_pt(tried.front());
    for (int k = SIXTEENTHS - 1; k >= FEWEST_SIXTEENTHS; --k) {
        tried.push_back(lay_out_diagram(content, title, tried.front().px_per_ns * k / SIXTEENTHS));
        largest = std::max(largest, printed_label_pt(tried.back()));
    }
    // Where no scale makes it legible, the height decides as a rule, and a
    // far narrower scale would gain next to nothing: the widest that prints
    // nearly as large as the largest.
    const double enough = std::min(LEGIBLE_LABEL_PT, largest * NEARLY_AS_LARGE);
    for (Diagram& diagram : tried)
        if (printed_label_pt(diagram) >= enough) return std::move(diagram);
    return std::move(tried.front());
}

}  // namespace acbus
