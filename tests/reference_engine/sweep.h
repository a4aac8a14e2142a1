#pragma once

// The reference engine's sweep, frozen (tests/reference_engine/hatch_work.h says why it exists): run it with
// PrepareSweep and RunSweep on a fresh HatchWork; CommandTextWriter formats its pieces into command lines.
//
// The hatch sweep: a family of parallel lines at the spacing and angle of the run, one of them through indicated
// point 1, stepped across the box of the solids to hatch. Every line is handed to every selected solid in
// selection order, and each solid writes the pieces of the line that lie inside it.
#include <cstdint>

#include "jww/jgdata.h"
#include "tests/reference_engine/hatch_work.h"

namespace reference_engine {

// More hatch lines than this in one run are refused: no user wants them, the result would not fit in memory, and
// a box of 1e300 at a spacing of 0.01 would otherwise step for ever.
inline constexpr double kMaxSweepLines = 10'000'000.0;

// What PrepareSweep hands to RunSweep.
struct SweepStart {
    double Sx = 0.0;  // start point S: the base point of the start line
    double Sy = 0.0;
    double L = 0.0;     // half-length of every hatch line
    bool fits = false;  // the lines can be stepped across the box (see SweepFits)
};

// Widens the box by one point; the first point (first == false) sets it and sets first.
void AddBoxPoint(HatchWork& work, bool& first, double x, double y);

// Sets MinWx..MaxWy to the box of the solids to hatch: triangles, quadrilaterals, then the circular solids of the
// lists EntSldC, EntSldO and EntSldG, each as the square that holds its ellipse at any tilt. Solids with a
// non-finite number are left out. With no solid the box keeps its values.
void CalcSolidBox(const hatsol::jww::TJGdata& JG, HatchWork& work);

// True when the box, the spacing and the angle are finite, the spacing is positive, and the sweep needs at most
// kMaxSweepLines lines.
bool SweepFits(const HatchWork& work, double Spacing, double Angle);

// Computes the box and the start line: the line through indicated point 1 shifted by whole spacings to within
// one spacing of the box centre. Writes nothing.
SweepStart PrepareSweep(const hatsol::jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle);

// True when the segment E2-E1 crosses at least one of the four box edges (1e-8 margin included).
bool LineCrossesBox(const HatchWork& work, double e2x, double e2y, double e1x, double e1y);

// The colour of a solid's hatch pieces from its colour code c: colour 10 (own RGB colour) always takes HatchCol,
// pen colours 1..8 with RecolorStd, SXF colours 101 and above with RecolorSxf; every other code keeps c.
int32_t HatchColor(int32_t c, int32_t HatchCol, bool RecolorStd, bool RecolorSxf);

// Hatches every selected solid with the line E2-E1, in selection order. False (and nothing done) when the line
// misses the box. The line-independent shapes of the circular solids are kept in work from line to line, so one
// work object serves one exchange object; RunSweep starts them afresh.
bool HatchLine(const hatsol::jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, int32_t HatchCol, bool RecolorStd,
               bool RecolorSxf, double Angle, double e2x, double e2y, double e1x, double e1y);

// Steps the lines across the box: the start line, then outward on the left of the hatch direction until a line
// misses the box, then outward on the right. The base point moves by repeated addition. Returns false and writes
// nothing when the start does not fit; a loop also ends when the base point stops moving or after more lines than
// the box can hold, so the sweep ends for every input.
bool RunSweep(const hatsol::jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, const SweepStart& start,
              double Spacing, double Angle, int32_t HatchCol, bool RecolorStd, bool RecolorSxf);

}  // namespace reference_engine
