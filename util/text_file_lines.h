// A text file read line by line a piece at a time, so that a drawing file of any size costs only one piece of memory
// (plus the longest line) to read, not the whole file and its decoded copy and a string per line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::util {

// Why a text file's lines ended before the end of its text.
enum class TextFault {
    None,          // every line of the text was given
    ReadFailed,    // a read failed part-way
    NulCharacter,  // a line holds a NUL character, which no text file of ours carries
    LineTooLong,   // a line is longer than the limit
};

// Gives the lines of SplitLines(DecodeBytes(the file after its byte-order mark)): the mark selects the encoding, and
// CR LF, a lone LF and a lone CR each end a line. The lines stop before the first line that holds a NUL character or
// that takes more than the limit's bytes in the file; FaultLine then names that line. Paths are UTF-8.
class TextFileLines {
public:
    // Bytes read from the file in one go.
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    // The longest line taken, in bytes of the file without its line break: far beyond any record Jw_cad writes, and
    // it bounds the memory that one line takes (read, decoded and cut into fields).
    static constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;

    // A limit below the piece size counts as the piece size: a line that fits in one piece is always taken.
    explicit TextFileLines(std::size_t pieceSize = kPieceSize, std::size_t maxLineBytes = kMaxLineBytes)
        : pieceSize_(pieceSize), maxLineBytes_(std::max(maxLineBytes, pieceSize)) {}

    // Opens the file and reads its first piece, which holds the byte-order mark. False when the file cannot be
    // opened or read.
    bool Open(const std::string& path);
    // The encoding of the text, known once Open has answered true.
    TextEncoding Encoding() const { return encoding_; }

    // The next line, valid until the next call; false at the end of the text or where a fault stops the lines.
    bool NextLine(std::string_view& line);
    // Why NextLine answered false: TextFault::None at the end of the text (and before NextLine has answered false).
    TextFault Fault() const { return fault_; }
    // The lines given so far are not the whole text.
    bool Failed() const { return fault_ != TextFault::None; }
    // The 1-based number of the line that holds the NUL character or is too long, once Fault says so.
    std::uint64_t FaultLine() const { return linesGiven_ + 1; }

private:
    // Reads pieces until a line break is seen or the file ends, then decodes everything up to the last line break
    // whose line is complete. False when nothing is left to decode.
    bool DecodeNextPiece();
    // Appends the next piece of the file to raw_ and answers where it begins. A short piece ends the file.
    std::size_t ReadBytes();
    // Drops the line of the first NUL character at or after offset from in raw_, and everything after it.
    void StopAtNul(std::size_t from);
    // Where raw_ may be cut so that its front holds only complete lines; 0 when it holds none yet. Refuses the
    // first line of raw_ when it is already known to be too long.
    std::size_t CompleteLinesEnd();
    // Ends the text where raw_ ends now, with fault as the reason to give once the lines before run out.
    void StopHere(TextFault fault);
    bool IsBreak(std::size_t unit) const;
    char16_t UnitAt(std::size_t offset) const;

    std::size_t pieceSize_;
    std::size_t maxLineBytes_;
    FileHandle file_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    std::size_t unitSize_ = 1;  // bytes of one code unit: 2 in UTF-16, else 1
    std::string raw_;           // bytes read and not yet decoded, from the start of a line
    std::size_t scanned_ = 0;   // raw_ holds no line break before this offset
    bool fileEnded_ = false;    // the file (or its text, at a fault) has no bytes beyond raw_
    bool readFailed_ = false;
    TextFault stop_ = TextFault::None;   // where raw_ ends, the reason the text ends there
    TextFault fault_ = TextFault::None;  // the reason given, once the lines ran out
    std::uint64_t linesGiven_ = 0;
    std::string text_;  // decoded whole lines, handed out from textPos_
    std::size_t textPos_ = 0;
    std::size_t nextLf_ = std::string::npos;  // the first LF in text_ from textPos_ on (its size for none), once found
};

}  // namespace hatsol::util
