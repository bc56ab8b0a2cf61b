// The tracks of a lane: pieces that overlap take rows of their own, and no
// extension line running up from a piece crosses the label of one above it.

#include "pictures/track_packing.h"

#include <gtest/gtest.h>

#include <string>

namespace acbus::testing {
namespace {

// A line from `from` to `to` with extension lines at both ends and a label
// `label` px wide.
Piece piece(double from, double to, double label = 50) {
    return Piece{from, to, {from, to}, label};
}

// Whether an extension line of `below` runs through the label of `above`.
bool crosses(const Piece& below, const Piece& above) {
    for (double x : below.extensions)
        if (x >= above.label_from() && x <= above.label_to()) return true;
    return false;
}

void expect_clear(const std::vector<Piece>& pieces) {
    for (const Piece& a : pieces) {
        for (const Piece& b : pieces) {
            if (a.track >= b.track) continue;
            EXPECT_FALSE(crosses(b, a))
                << "a piece in track " << b.track << " crosses the label in track " << a.track;
        }
    }
}

TEST(TrackPacking, PiecesApartShareATrackAndOverlappingOnesDoNot) {
    std::vector<Piece> apart = {piece(0, 100), piece(300, 400)};
    place_in_best_order(apart);
    EXPECT_EQ(track_count(apart), 1);

    // Without labels too, two pieces 2 px apart are too near for one track.
    std::vector<Piece> unlabelled = {piece(0, 100, 0), piece(102, 200, 0)};
    place_in_best_order(unlabelled);
    EXPECT_EQ(track_count(unlabelled), 2);

    std::vector<Piece> overlapping = {piece(0, 100), piece(50, 150)};
    place_in_best_order(overlapping);
    EXPECT_EQ(track_count(overlapping), 2);
    EXPECT_NE(overlapping[0].track, overlapping[1].track);

    // The second one's line would run under the first one's label on the
    // right: that label goes to the left instead, and both share a track.
    std::vector<Piece> near = {piece(100, 200), piece(220, 300)};
    place_in_best_order(near);
    EXPECT_EQ(track_count(near), 1);
    EXPECT_TRUE(near[0].label_left);
}

// The same two near the start of the axis: the first one's label would
// stand left of the bound there, so it takes a track of its own on the right.
TEST(TrackPacking, NoLabelStandsLeftOfTheBound) {
    std::vector<Piece> near = {piece(20, 200), piece(220, 300)};
    place_in_best_order(near, 0);
    EXPECT_EQ(track_count(near), 2);
    for (const Piece& p : near) {
        EXPECT_FALSE(p.label_left);
        EXPECT_GE(p.extent_from(), 0);
    }
    // Where the label fits left of the piece, it may stand there.
    std::vector<Piece> room = {piece(100, 200), piece(220, 300)};
    place_in_best_order(room, 0);
    EXPECT_EQ(track_count(room), 1);
    EXPECT_GE(room[0].label_from(), 0);
}

TEST(TrackPacking, AnExtensionLineNeverCrossesALabelAbove) {
    // From one edge, ends 10 px apart: the longer one's end would run up
    // through the shorter one's label if it were below it.
    std::vector<Piece> pair = {piece(0, 100), piece(0, 110)};
    place_in_best_order(pair);
    EXPECT_LT(pair[1].track, pair[0].track);
    expect_clear(pair);

    // Many from few edges, as ALE and READY have them.
    std::vector<Piece> many = {piece(0, 95),    piece(0, 105),   piece(0, 145),   piece(125, 110),
                               piece(125, 220), piece(125, 295), piece(250, 315), piece(250, 265),
                               piece(375, 500), piece(375, 550)};
    for (Piece& p : many)
        if (p.to < p.from) std::swap(p.from, p.to);
    place_in_best_order(many);
    expect_clear(many);
    EXPECT_LE(track_count(many), static_cast<int>(many.size()));
}

}  // namespace
}  // namespace acbus::testing
