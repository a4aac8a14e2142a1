#pragma once

// A hatch piece as the result writes it.
#include <cstdint>
#include <string>
#include <string_view>

#include "jww/jgdata.h"

namespace hatsol::jww {

// Appends the line record from (x1, y1) to (x2, y2) as S_Line writes it, ended by CR LF.
void AppendLineRecord(std::string& text, double x1, double y1, double x2, double y2);

// Writes one hatch piece into the command buffer: its colour code (S_Col in mode 0, which leaves out a colour that
// repeats the last one), the attribute line "z1" and the line record from (x1, y1) to (x2, y2).
inline void WriteHatchPiece(TJGdata& JG, int32_t colour, double x1, double y1, double x2, double y2) {
    JG.S_Col(colour, 0);
    JG.S_Attr(1);
    JG.S_Line(x1, y1, x2, y2);
}

// Hatch pieces formatted apart from the command buffer (by a worker thread), to be appended to it later in output
// order by TJGdata::SendHatchPieces. The lines are those WriteHatchPiece would send after a piece of another colour:
// the first piece always carries its colour line, since only the buffer knows whether it repeats; later pieces
// leave out a colour that repeats the previous piece's.
class HatchPieceText {
public:
    void Add(int32_t colour, double x1, double y1, double x2, double y2);
    // Empties the text and keeps its storage.
    void Clear();
    // Makes room for text of this many bytes.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    bool Empty() const { return pieces_ == 0; }
    int64_t Pieces() const { return pieces_; }
    int32_t Lines() const { return lines_; }
    int32_t FirstColour() const { return firstColour_; }
    int32_t LastColour() const { return lastColour_; }
    // Every line, each ended by CR LF.
    std::string_view Text() const { return text_; }
    // The same without the first piece's colour line.
    std::string_view TextAfterFirstColour() const { return std::string_view(text_).substr(firstColourBytes_); }

private:
    void AddLine(std::string_view line);

    std::string text_;
    int32_t lines_ = 0;
    int64_t pieces_ = 0;
    std::size_t firstColourBytes_ = 0;
    int32_t firstColour_ = 0;
    int32_t lastColour_ = 0;
};

}  // namespace hatsol::jww
