#include "pictures/track_packing.h"

#include <algorithm>
#include <cstddef>

namespace acbus {
namespace {

// Between two pieces in one track.
constexpr double CLEARANCE = 8;
// How near an extension line may pass a label.
constexpr double CROSSING = 2;

bool crosses_label(double x, const Piece& piece) {
    return x > piece.label_from() - CROSSING && x < piece.label_to() + CROSSING;
}

bool fits(const Piece& piece, const std::vector<Piece>& placed, double left_bound, bool strict) {
    if (piece.label_from() < left_bound) return false;
    for (const Piece& other : placed) {
        if (other.track == piece.track) {
            if (piece.extent_from() < other.extent_to() + CLEARANCE &&
                other.extent_from() < piece.extent_to() + CLEARANCE)
                return false;
        } else if (strict && other.track < piece.track) {
            for (double x : piece.extensions)
                if (crosses_label(x, other)) return false;
        } else if (strict) {
            for (double x : other.extensions)
                if (crosses_label(x, piece)) return false;
        }
    }
    return true;
}

// Places each piece, in the order given, in the first track where it fits
// with its label on the right, else on the left where that stays right of
// `left_bound`; an extension line that
// would cross a label anywhere in any track gives way only when nothing else
// fits. Returns how many gave way.
int place_pieces(std::vector<Piece>& pieces, double left_bound) {
    std::vector<Piece> placed;
    int crossings = 0;
    for (Piece& piece : pieces) {
        bool done = false;
        for (bool strict : {true, false}) {
            for (int track = 0; !done && track <= static_cast<int>(placed.size()); ++track) {
                for (bool left : {false, true}) {
                    piece.track = track;
                    piece.label_left = left;
                    if (fits(piece, placed, left_bound, strict)) {
                        done = true;
                        break;
                    }
                }
            }
            if (done) break;
            ++crossings;
        }
        placed.push_back(piece);
    }
    return crossings;
}

// The orders tried, each a way of keeping extension lines clear of labels:
// the one that ends furthest right first, nearest the trace (the extension
// lines below then stay left of the labels on the right of those above); the
// one that starts furthest left first; the shortest first; the longest first.
using PieceOrder = bool (*)(const Piece&, const Piece&);
constexpr PieceOrder ORDERS[] = {
    [](const Piece& a, const Piece& b) { return a.to > b.to; },
    [](const Piece& a, const Piece& b) { return a.from < b.from; },
    [](const Piece& a, const Piece& b) { return a.to - a.from < b.to - b.from; },
    [](const Piece& a, const Piece& b) { return a.to - a.from > b.to - b.from; },
};

// A track for each piece, the one that ends furthest right at the top, every
// label on the right: no extension line can cross a label, since each runs
// up left of the labels of the pieces above it.
std::vector<Piece> stacked(std::vector<Piece> pieces) {
    std::vector<std::size_t> indices(pieces.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    std::stable_sort(indices.begin(), indices.end(),
                     [&](std::size_t a, std::size_t b) { return pieces[a].to > pieces[b].to; });
    for (std::size_t k = 0; k < indices.size(); ++k) {
        pieces[indices[k]].track = static_cast<int>(k);
        pieces[indices[k]].label_left = false;
    }
    return pieces;
}

}  // namespace

int track_count(const std::vector<Piece>& pieces) {
    int count = 0;
    for (const Piece& piece : pieces) count = std::max(count, piece.track + 1);
    return count;
}

void place_in_best_order(std::vector<Piece>& pieces, double left_bound) {
    std::vector<Piece> best = stacked(pieces);
    int best_tracks = track_count(best);
    for (PieceOrder order : ORDERS) {
        std::vector<std::size_t> indices(pieces.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
        std::stable_sort(indices.begin(), indices.end(),
                         [&](std::size_t a, std::size_t b) { return order(pieces[a], pieces[b]); });
        std::vector<Piece> ordered;
        for (std::size_t i : indices) ordered.push_back(pieces[i]);
        const int crossings = place_pieces(ordered, left_bound);
        std::vector<Piece> trial(pieces.size());
        for (std::size_t i = 0; i < indices.size(); ++i) trial[indices[i]] = ordered[i];
        const int tracks = track_count(trial);
        if (crossings == 0 && tracks < best_tracks) {
            best = std::move(trial);
            best_tracks = tracks;
        }
    }
    pieces = std::move(best);
}

}  // namespace acbus
