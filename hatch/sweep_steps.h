#pragma once

// The steps of the hatch sweep, inside the engine (callers use hatch/hatch.h): a family of parallel lines at the
// spacing and angle of the run, one of them through indicated point 1, stepped across the box of the solids to
// hatch. Every line is handed to the selected solids in selection order, and each solid writes the pieces of the
// line that lie inside it.
#include <cstdint>

#include "hatch/hatch_settings.h"
#include "hatch/hatch_work.h"
#include "hatch/piece_sink.h"
#include "hatch/sweep_progress.h"
#include "jww/jgdata.h"

namespace hatsol::hatch {

// What PrepareSweep hands to RunSweep.
struct SweepStart {
    double Sx = 0.0;  // start point S: the base point of the start line
    double Sy = 0.0;
    double halfLength = 0.0;  // half-length L of every hatch line
    bool fits = false;        // the lines can be stepped across the box (see SweepFits)
};

// Widens the box by one point; the first point of an empty box sets it.
void AddBoxPoint(SolidBox& box, double x, double y);

// The box of the solids to hatch: triangles, quadrilaterals, then the circular solids of the lists EntSldC, EntSldO
// and EntSldG, each as the square that holds its ellipse at any tilt. Solids with a non-finite number are left out;
// with none left the box is empty, at the origin.
SolidBox CalcSolidBox(const jww::TJGdata& JG);

// True when the box, the spacing and the angle are finite, the spacing is positive, and sweeps of this box together
// need at most kMaxSweepLines lines.
bool SweepFits(const SolidBox& box, double Spacing, double Angle, double sweeps = 1.0);

// Computes the box into work and the start line: the line through indicated point 1 shifted by whole spacings to
// within one spacing of the box centre. Writes nothing.
SweepStart PrepareSweep(const jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle);

// As above, with the start line through the reference point (rx, ry) in place of indicated point 1.
SweepStart PrepareSweep(const jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle, double rx, double ry);

// True when the segment E2-E1 crosses at least one of the four box edges (kSegmentQuantum margin included).
bool LineCrossesBox(const SolidBox& box, double e2x, double e2y, double e1x, double e1y);

// The colour of a solid's hatch pieces from its colour code c: colour 10 (own RGB colour) always takes HatchCol,
// pen colours 1..8 with RecolorStd, SXF colours 101 and above with RecolorSxf; every other code keeps c.
int32_t HatchColor(int32_t c, int32_t HatchCol, bool RecolorStd, bool RecolorSxf);

// Hatches every selected solid with the line E2-E1 of the run's direction, in selection order (only those the
// index lists, in the colours it holds for them, when it was built for lines of this angle). False (and nothing
// done) when the line misses the box.
// The line-independent shapes of the circular and ring solids are kept in work from line to line, so one work
// object serves one exchange object; RunSweep starts them afresh.
bool HatchLine(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const HatchSettings& settings, double e2x,
               double e2y, double e1x, double e1y);

// Steps the lines across the box: the start line, then outward on the left of the hatch direction until a line
// misses the box, then outward on the right. The base point moves by repeated addition. Each line visits only the
// solids it can touch (work.index, built for the run and cleared at its end), in selection order. Returns
// DoesNotFit and writes nothing when the start does not fit; a loop also ends when the base point stops moving or
// after more lines than the box can hold, so the sweep ends for every input. After every line handed to the
// solids, progress (when given) is told and may stop the sweep: then Cancelled.
SweepOutcome RunSweep(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const SweepStart& start,
                      const HatchSettings& settings, SweepProgress* progress = nullptr);

}  // namespace hatsol::hatch
