#pragma once

// The reference engine's own formatting of its pieces into result command lines, written apart from the command
// writer of jww so that a fault in that writer shows as a difference instead of being shared. Each piece becomes
// its colour "lcN" (left out while it repeats the colour written last), the attribute line "z1" and the line
// record "x1 y1 x2 y2" in the result file's number format.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/reference_engine/hatch_work.h"

namespace reference_engine {

// Ends closer than this in both coordinates make a point, not a line: such a piece gets no line record, while its
// colour and attribute lines are written all the same.
inline constexpr double kPointLineLimit = 1e-10;

// Collects the command lines of the pieces in the order they come, starting as a fresh result does: the first
// piece always writes its colour.
class CommandTextWriter final : public PieceWriter {
public:
    void WritePiece(int32_t colour, double x1, double y1, double x2, double y2) override;
    // Every line so far, without its line end.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::optional<int32_t> colour_;  // the colour written last; none before the first piece
};

}  // namespace reference_engine
