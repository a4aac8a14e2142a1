// A text file read line by line a piece at a time, so that a drawing file of any size costs only one piece of memory
// (plus the longest line) to read, not the whole file and its decoded copy and a string per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::util {

// Gives exactly the lines of SplitLines(DecodeText(whole file).text): the byte-order mark selects the encoding, the
// text ends at the first NUL character, and CR LF, a lone LF and a lone CR each end a line. Paths are UTF-8.
class TextFileLines {
public:
    // Bytes read from the file in one go.
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    explicit TextFileLines(std::size_t pieceSize = kPieceSize) : pieceSize_(pieceSize) {}

    // Opens the file and reads its first piece, which holds the byte-order mark. False when the file cannot be
    // opened or read.
    bool Open(const std::string& path);
    // The encoding of the text, known once Open has answered true.
    TextEncoding Encoding() const { return encoding_; }

    // The next line, valid until the next call; false at the end of the text or when a read failed part-way.
    bool NextLine(std::string_view& line);
    // A read failed after Open: the lines given so far are not the whole text.
    bool Failed() const { return failed_; }

private:
    // Reads pieces until a line break is seen or the file ends, then decodes everything up to the last line break
    // whose line is complete. False when nothing is left to decode.
    bool DecodeNextPiece();
    // Appends the next piece of the file to raw_ and answers where it begins. A short piece ends the file.
    std::size_t ReadBytes();
    // Ends the text at its first NUL character at or after offset from in raw_, if there is one.
    void EndAtNul(std::size_t from);
    // Where raw_ may be cut so that its front holds only complete lines; 0 when it holds none yet.
    std::size_t CompleteLinesEnd() const;
    char16_t UnitAt(std::size_t offset) const;

    std::size_t pieceSize_;
    FileHandle file_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    std::size_t unitSize_ = 1;  // bytes of one code unit: 2 in UTF-16, else 1
    std::string raw_;           // bytes read and not yet decoded
    bool fileEnded_ = false;    // the file (or its text, at a NUL character) has no bytes beyond raw_
    bool failed_ = false;
    std::string text_;  // decoded whole lines, handed out from textPos_
    std::size_t textPos_ = 0;
};

}  // namespace hatsol::util
