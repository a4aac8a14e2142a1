#include "util/text_file_lines.h"

#include <cstring>

namespace hatsol::util {

bool TextFileLines::Open(const std::string& path) {
    file_ = OpenFileForReading(path);
    if (!file_) return false;
    // The encoding is not known before the mark has been read, so neither is what a NUL character looks like.
    while (raw_.size() < 3 && !fileEnded_) ReadBytes();
    // A folder opens on some systems but fails on the first read.
    if (readFailed_) return false;
    const ByteOrderMark mark = DetectByteOrderMark(raw_);
    encoding_ = mark.encoding;
    unitSize_ = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1;
    raw_.erase(0, mark.length);
    StopAtNul(0);
    return true;
}

bool TextFileLines::NextLine(std::string_view& line) {
    while (textPos_ >= text_.size()) {
        if (!DecodeNextPiece()) {
            fault_ = readFailed_ ? TextFault::ReadFailed : stop_;
            return false;
        }
    }
    const std::string_view text = text_;
    // The line ends at its first CR or LF: memchr finds the next LF, then a CR before it, both many bytes a step
    // (find_first_of would look each character up in the set of breaks instead). The LF found is kept for the
    // lines before it, so that a text of lone CRs is not searched to its end for every line.
    if (nextLf_ < textPos_ || nextLf_ > text.size()) {
        const void* lf = std::memchr(text.data() + textPos_, '\n', text.size() - textPos_);
        nextLf_ = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    }
    const void* cr = std::memchr(text.data() + textPos_, '\r', nextLf_ - textPos_);
    const std::size_t lineBreak =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : nextLf_;
    ++linesGiven_;
    if (lineBreak == text.size()) {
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
        StopAtNul(ReadBytes());
        end = CompleteLinesEnd();
    }
    if (end == 0) end = raw_.size();  // the last line, without a line break
    if (end == 0 || readFailed_) return false;
    text_ = DecodeBytes(std::string_view(raw_).substr(0, end), encoding_);
    textPos_ = 0;
    nextLf_ = std::string::npos;
    // What stays is the start of a line; it is scanned again with the next piece, which costs no more than that
    // piece, since it all came after the last line break.
    raw_.erase(0, end);
    scanned_ = 0;
    return true;
}

std::size_t TextFileLines::ReadBytes() {
    const std::size_t old = raw_.size();
    raw_.resize(old + pieceSize_);
    const std::size_t count = std::fread(raw_.data() + old, 1, pieceSize_, file_.get());
    raw_.resize(old + count);
    if (count < pieceSize_) {
        readFailed_ = std::ferror(file_.get()) != 0;
        fileEnded_ = true;
        file_.reset();
    }
    return old;
}

void TextFileLines::StopAtNul(std::size_t from) {
    std::size_t nul = std::string::npos;
    if (unitSize_ == 1) {
        // No double-byte character of the code page and no UTF-8 sequence holds a zero byte.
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
    // The lines before the NUL's line are still given, so that it is the line after the last one given.
    std::size_t lineStart = nul / unitSize_;
    while (lineStart > 0 && !IsBreak(lineStart - 1)) --lineStart;
    raw_.resize(lineStart * unitSize_);
    StopHere(TextFault::NulCharacter);
}

std::size_t TextFileLines::CompleteLinesEnd() {
    const std::size_t units = raw_.size() / unitSize_;
    // raw_ starts a line, so its first line break ends that line; the bytes before scanned_ were searched before,
    // which keeps a line of many pieces linear to read.
    std::size_t first = scanned_ / unitSize_;
    while (first < units && !IsBreak(first)) ++first;
    scanned_ = first * unitSize_;
    if (first == units) {
        if (raw_.size() > maxLineBytes_) StopHere(TextFault::LineTooLong);
        return 0;
    }
    if (scanned_ > maxLineBytes_) {
        StopHere(TextFault::LineTooLong);
        return 0;
    }
    // A CR as the very last unit may be the first half of a CR LF whose LF has not been read yet.
    if (UnitAt((units - 1) * unitSize_) == u'\n') return units * unitSize_;
    for (std::size_t unit = units - 1; unit-- > first;) {
        if (IsBreak(unit)) return (unit + 1) * unitSize_;
    }
    return 0;
}

void TextFileLines::StopHere(TextFault fault) {
    if (fault == TextFault::LineTooLong) raw_.clear();
    scanned_ = 0;
    stop_ = fault;
    fileEnded_ = true;
    file_.reset();
}

bool TextFileLines::IsBreak(std::size_t unit) const {
    const char16_t c = UnitAt(unit * unitSize_);
    return c == u'\r' || c == u'\n';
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
