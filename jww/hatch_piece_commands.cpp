/*
 * Formats hatch pieces into a text of their own. Add writes a colour line for the first piece and
 * whenever the colour changes, then "z1" and the line record, counting lines and pieces. Clear
 * resets every counter.
 */
#include "jww/hatch_piece_commands.h"

#include "jww/entity_geometry.h"
#include "util/text_number.h"

namespace hatsol::jww {

void HatchPieceText::AddLine(std::string_view line) {
    text_.append(line).append("\r\n");
    ++lines_;
}

void HatchPieceText::Add(int32_t colour, double x1, double y1, double x2, double y2) {
    if (pieces_ == 0 || colour != lastColour_) {
        AddLine("lc" + util::IntToText(colour));
        if (pieces_ == 0) {
            firstColour_ = colour;
            // This offset is where the first colour line ends; TextAfterFirstColour starts from
            // it.
            firstColourBytes_ = text_.size();
        }
        lastColour_ = colour;
    }
    ++pieces_;
    AddLine("z1");
    // A piece with coinciding ends still counts and keeps its "z1" line, but it has no line
    // record.
    if (PointsCoincide(x1, y1, x2, y2)) return;
    AppendLineRecord(text_, x1, y1, x2, y2);
    ++lines_;
}

void HatchPieceText::Clear() {
    text_.clear();
    lines_ = 0;
    pieces_ = 0;
    firstColourBytes_ = 0;
    firstColour_ = 0;
    lastColour_ = 0;
}

}  // namespace hatsol::jww
