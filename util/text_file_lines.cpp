#include "util/text_file_lines.h"

namespace hatsol::util {

bool TextFileLines::Open(const std::string& path) {
    file_ = OpenFileForReading(path);
    if (!file_) return false;
    // The encoding is not known before the mark has been read, so neither is what a NUL character looks like.
    while (raw_.size() < 3 && !fileEnded_) ReadBytes();
    // A folder opens on some systems but fails on the first read.
    if (failed_) return false;
    const ByteOrderMark mark = DetectByteOrderMark(raw_);
    encoding_ = mark.encoding;
    unitSize_ = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1;
    raw_.erase(0, mark.length);
    EndAtNul(0);
    return true;
}

bool TextFileLines::NextLine(std::string_view& line) {
    while (textPos_ >= text_.size()) {
        if (!DecodeNextPiece()) return false;
    }
    const std::string_view text = text_;
    const std::size_t lineBreak = text.find_first_of("\r\n", textPos_);
    if (lineBreak == std::string_view::npos) {
        // Only the text's last piece can end without a line break.
        line = text.substr(textPos_);
        textPos_ = text.size();
        return true;
    }
    line = text.substr(textPos_, lineBreak - textPos_);
    textPos_ = lineBreak + 1;
    if (text[lineBreak] == '\r' && textPos_ < text.size() && text[textPos_] == '\n') ++textPos_;
    return true;
}

bool TextFileLines::DecodeNextPiece() {
    std::size_t end = CompleteLinesEnd();
    while (end == 0 && !fileEnded_) {
        EndAtNul(ReadBytes());
        end = CompleteLinesEnd();
    }
    if (end == 0) end = raw_.size();  // the last line, without a line break
    if (end == 0 || failed_) return false;
    text_ = DecodeBytes(std::string_view(raw_).substr(0, end), encoding_);
    textPos_ = 0;
    raw_.erase(0, end);
    return true;
}

std::size_t TextFileLines::ReadBytes() {
    const std::size_t old = raw_.size();
    raw_.resize(old + pieceSize_);
    const std::size_t count = std::fread(raw_.data() + old, 1, pieceSize_, file_.get());
    raw_.resize(old + count);
    if (count < pieceSize_) {
        failed_ = std::ferror(file_.get()) != 0;
        fileEnded_ = true;
        file_.reset();
    }
    return old;
}

void TextFileLines::EndAtNul(std::size_t from) {
    std::size_t nul = std::string::npos;
    if (unitSize_ == 1) {
        nul = raw_.find('\0', from);
    } else {
        // A zero unit starts at an even offset; a zero byte elsewhere is half of another character.
        for (std::size_t offset = from - from % 2; offset + 1 < raw_.size(); offset += 2) {
            if (UnitAt(offset) == 0) {
                nul = offset;
                break;
            }
        }
    }
    if (nul == std::string::npos) return;
    raw_.resize(nul);
    fileEnded_ = true;
    file_.reset();
}

std::size_t TextFileLines::CompleteLinesEnd() const {
    const std::size_t units = raw_.size() / unitSize_;
    if (units == 0) return 0;
    const auto isBreak = [this](std::size_t unit) {
        const char16_t c = UnitAt(unit * unitSize_);
        return c == u'\r' || c == u'\n';
    };
    // A CR as the very last unit may be the first half of a CR LF whose LF has not been read yet.
    if (UnitAt((units - 1) * unitSize_) == u'\n') return units * unitSize_;
    for (std::size_t unit = units - 1; unit-- > 0;) {
        if (isBreak(unit)) return (unit + 1) * unitSize_;
    }
    return 0;
}

char16_t TextFileLines::UnitAt(std::size_t offset) const {
    const auto byte = [this](std::size_t at) { return static_cast<char16_t>(static_cast<unsigned char>(raw_[at])); };
    switch (encoding_) {
        case TextEncoding::Utf16LE:
            return static_cast<char16_t>(byte(offset) | (byte(offset + 1) << 8));
        case TextEncoding::Utf16BE:
            return static_cast<char16_t>((byte(offset) << 8) | byte(offset + 1));
        case TextEncoding::Utf8:
        case TextEncoding::Ansi:
            break;
    }
    return byte(offset);
}

}  // namespace hatsol::util
