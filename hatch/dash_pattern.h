#pragma once

// The dashes of a family of hatch lines: which stretches of each line are drawn, left as gaps or marked by dots.
#include <vector>

namespace hatsol::hatch {

// The dash list of one family, every length already in the exchange file's units (scaled by the run). The lengths
// repeat along every line of the family with the period |D1| + ... + |Dm|: a positive length is drawn, a negative one
// is a gap of its magnitude, a zero (either sign) is a dot. Each line starts its dashes shift further along than the
// line before it, counting lines across the family in the direction of its left normal, or against it when reversed
// (the family's offset across its lines is negative). No lengths: the lines are continuous.
struct DashPattern {
    std::vector<double> lengths;
    double shift = 0.0;
    bool reversed = false;
    bool operator==(const DashPattern&) const = default;
};

}  // namespace hatsol::hatch
