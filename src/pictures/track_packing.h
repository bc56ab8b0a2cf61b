#pragma once
// The tracks of one lane: each dimension's line and label put in the first
// row under the trace where it touches no other, and where no extension line
// that runs up from an end below crosses a label above.

#include <limits>
#include <vector>

namespace acbus {

// Between a line's last tip and its label.
inline constexpr double LABEL_GAP = 4;

// Something to place in a track: a line (with its tips) or a margin's bar,
// the extension lines that run up from its ends, and a label beside it.
struct Piece {
    double from;  // the leftmost x of the line and its tips
    double to;
    std::vector<double> extensions;
    double label_width;
    int track = 0;
    bool label_left = false;

    double label_from() const {
        return label_left ? from - LABEL_GAP - label_width : to + LABEL_GAP;
    }
    double label_to() const { return label_from() + label_width; }
    double extent_from() const { return std::min(from, label_from()); }
    double extent_to() const { return std::max(to, label_to()); }
};

// The number of tracks the placed pieces take.
int track_count(const std::vector<Piece>& pieces);

// Gives each piece its track and its label's side: the placing with the
// fewest tracks among those of a few orders that keep every extension line
// clear of every label, or else one track for each piece, which always does.
// No label is put left of `left_bound`: the start of the time axis, so that
// nothing but the lane names stands left of it.
void place_in_best_order(std::vector<Piece>& pieces,
                         double left_bound = -std::numeric_limits<double>::infinity());

}  // namespace acbus
