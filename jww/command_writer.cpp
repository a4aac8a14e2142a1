// The command writer: the output buffer, the attribute commands that leave out a value the result file already set,
// and the result file itself.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jww/hatch_piece_commands.h"
#include "jww/jgdata.h"
#include "util/code_page.h"
#include "util/text_number.h"

namespace hatsol::jww {
namespace {

// Upper-case hexadecimal without prefix or leading zeros; a negative value shows the eight digits of its 32-bit
// two's complement.
std::string HexText(int32_t value) {
    char digits[8];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16);
    std::string text(digits, end);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

constexpr int32_t kMaxRgb = 16777215;

// Lines of plain ASCII at least this long, between lines that need the encoder, are written as they are rather than
// encoded with their neighbours: shorter stretches would cost more in encoder start-ups than they save.
constexpr std::size_t kAsciiStretchWorthAWrite = 4096;

// Where the first byte of 0x80 or more is, or npos.
std::size_t FirstNonAscii(std::string_view text) {
    constexpr std::size_t kBlock = 64;
    std::size_t pos = 0;
    // Whole blocks first: an OR over a block has no early exit, so it compiles to wide operations.
    for (; pos + kBlock <= text.size(); pos += kBlock) {
        unsigned char any = 0;
        for (std::size_t i = 0; i < kBlock; ++i) any |= static_cast<unsigned char>(text[pos + i]);
        if (any >= 0x80) break;
    }
    for (; pos < text.size(); ++pos) {
        if (static_cast<unsigned char>(text[pos]) >= 0x80) return pos;
    }
    return std::string_view::npos;
}

// The bytes of the whole lines at the start of text that are plain ASCII; all of text when it is.
std::size_t AsciiLinesBytes(std::string_view text) {
    const std::size_t other = FirstNonAscii(text);
    if (other == std::string_view::npos) return text.size();
    const std::size_t lineFeed = text.rfind('\n', other);
    return lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
}

// The end of the line that starts at or holds pos, after its line feed.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
    const std::size_t lineFeed = text.find('\n', pos);
    return lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
}

// Writes whole lines in the given encoding, which must be UTF-8 or the ANSI code page. Both leave ASCII as it is
// (UTF-8 by its design; the code page 932 maps every byte below 0x80 to the same ASCII character, both ways), so
// only the lines that hold other bytes go through the encoder, and a large result with one line of Japanese text
// is not encoded as a whole. UTF-16 would change every byte; the result is never written in it. The cuts are after
// line feeds, which no multi-byte character contains, so each part encodes exactly as it would within the whole.
void WriteLines(util::AtomicFileWriter& writer, std::string_view text, util::TextEncoding encoding) {
    while (!text.empty()) {
        const std::size_t ascii = AsciiLinesBytes(text);
        if (ascii > 0) writer.Write(text.substr(0, ascii));
        text.remove_prefix(ascii);
        if (text.empty()) return;
        // Encode up to the next ASCII stretch long enough to be written on its own, or to the end.
        std::size_t end = LineEnd(text, 0);
        while (end < text.size()) {
            const std::size_t next = AsciiLinesBytes(text.substr(end));
            if (next >= kAsciiStretchWorthAWrite || end + next == text.size()) break;
            end = LineEnd(text, end + next);
        }
        writer.Write(util::EncodeText(text.substr(0, end), encoding));
        text.remove_prefix(end);
    }
}

}  // namespace

// A width of -1 stands for the drawing's current width; anything outside 0..30000 becomes 0.
int32_t TJGdata::NormalizedWidth(int32_t wid) const {
    if (wid == -1) wid = CurWid;
    return wid < 0 || wid > kMaxWidth ? 0 : wid;
}

// Mode 1 reads col as an index of the dialog's colour list. A kind outside 0..10 falls back to the drawing's
// current text kind, with its free size and colour when that kind is 0.
void TJGdata::NormalizeTextKind(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col, int32_t mode) const {
    if (mode == 1) col = GetColorItems(col);
    if (mjs < 0 || mjs > 10) {
        mjs = CurMjs;
        if (mjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
}

void TJGdata::S_Init() {
    w_FlgLGrp = true;
    w_FlgLay = true;
    w_FlgCol = true;
    w_FlgLtp = true;
    w_FlgWid = true;
    w_FlgMjs = true;
    w_FlgMbs = true;
    w_FlgFont = true;
    w_FlgPCol = true;
    w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = kDefaultFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::SendMem(std::string_view s) {
    t_Mem.append(s).append("\r\n");
    MemLinesAdded(1);
}

void TJGdata::MemLinesAdded(int32_t lines) {
    t_MemN += lines;
    if (t_Stream.writer && t_Mem.size() >= kStreamChunk) FlushMem();
}

std::vector<std::string_view> TJGdata::MemLines() const {
    std::vector<std::string_view> lines;
    std::string_view rest(t_Mem);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 2);
    }
    return lines;
}

void TJGdata::S_Comment(const std::string& s) { SendMem("h#" + s); }

void TJGdata::S_Area() {
    SendMem("hn " + util::RealToText(AreaX1) + " " + util::RealToText(AreaY1) + " " + util::RealToText(AreaX2) + " " +
            util::RealToText(AreaY2));
}

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    SendMem("lg" + HexText(lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // Jw_cad reads a layer number within the current group, so a new group must be followed by its layer again.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    SendMem("ly" + HexText(lay));
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (!w_FlgCol && col == w_Col) return;
    SendMem("lc" + util::IntToText(col));
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    SendMem("lt" + util::IntToText(ltp));
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
    // No width record in the exchange file means the transformation was not set up to exchange widths, and Jw_cad
    // would not take them back.
    if (!WidF) return;
    wid = NormalizedWidth(wid);
    if (!w_FlgWid && wid == w_Wid) return;
    SendMem("lw" + util::IntToText(wid));
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    NormalizeTextKind(mjs, mw, mh, md, col, mode);
    const bool freeSizeChanged = mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;
    if (mjs == 0) {
        SendMem("cn0 " + util::RealToText(mw) + " " + util::RealToText(mh) + " " + util::RealToText(md) + " " +
                util::RealToText(static_cast<double>(col)));
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    } else {
        SendMem("cn" + util::IntToText(mjs));
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    if (mbs < 0 || mbs > 8) mbs = 0;
    if (!w_FlgMbs && mbs == w_Mbs) return;
    SendMem("cc" + util::IntToText(mbs));
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(const std::string& fnt) {
    const std::string& font = fnt.empty() || fnt == "<>" ? CurFont : fnt;
    if (!w_FlgFont && font == w_Font) return;
    // The quote keeps blanks in the font name together when Jw_cad cuts the line into fields.
    SendMem("cn\"$" + font);
    w_Font = font;
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    SendMem("pn" + util::IntToText(col));
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
    if (col < 0 || col > kMaxRgb) col = 0;
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    SendMem("lc10 " + util::IntToText(col));
    w_SlCol = col;
    w_FlgSCol = false;
    // The solid colour record is colour 10 as well, so it stands as the last line colour written.
    w_Col = 10;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    const auto component = [](int32_t v) { return v < 0 || v > 255 ? 0 : v; };
    S_SCol(util::PackRGB(component(r), component(g), component(b)));
}

void TJGdata::S_Attr(int32_t att) {
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    if (at1) SendMem("z1");
    if (at2) SendMem("z2");
    if (at3) SendMem("z3");
    // Attributes 4 and 5 exclude each other; 5 wins.
    if (at4 && !at5) SendMem("z4");
    if (at5) SendMem("z5");
}

void TJGdata::SendHatchPieces(const HatchPieceText& pieces) {
    if (pieces.Empty()) return;
    // The same test S_Col makes: a colour line is left out only when it repeats a colour written since the last
    // forcing.
    const bool repeatsColour = !w_FlgCol && pieces.FirstColour() == w_Col;
    const std::string_view text = repeatsColour ? pieces.TextAfterFirstColour() : pieces.Text();
    t_MemN += pieces.Lines() - (repeatsColour ? 1 : 0);
    w_Col = pieces.LastColour();
    w_FlgCol = false;
    w_FlgSCol = false;
    if (t_Stream.writer && text.size() >= kDirectWriteBytes) {
        // Large enough to be worth a write of its own: straight from the pieces' text, without a copy in the buffer.
        FlushMem();
        WriteEncoded(text);
        return;
    }
    t_Mem.append(text);
    if (t_Stream.writer && t_Mem.size() >= kStreamChunk) FlushMem();
}

void TJGdata::WriteEncoded(std::string_view text) {
    util::AtomicFileWriter& writer = *t_Stream.writer;
    if (!t_Stream.markWritten) {
        if (MojiCode) writer.Write("\xEF\xBB\xBF");
        t_Stream.markWritten = true;
    }
    const util::TextEncoding encoding = MojiCode ? util::TextEncoding::Utf8 : util::TextEncoding::Ansi;
    // Cut after a line feed, which no multi-byte character contains: each piece then encodes exactly as it would
    // within the whole, and a buffer of any size needs only one piece's encoding in memory.
    while (!text.empty()) {
        const std::size_t lineFeed =
            text.size() > kStreamChunk ? text.find('\n', kStreamChunk) : std::string_view::npos;
        const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        // A failed write removes the temporary file and refuses every later write; Commit then reports it.
        WriteLines(writer, text.substr(0, end), encoding);
        text.remove_prefix(end);
    }
}

void TJGdata::FlushMem() {
    WriteEncoded(t_Mem);
    t_Mem.clear();  // keeps its storage for the next chunk
}

bool TJGdata::StreamResultTo(const std::string& fn) {
    auto writer = std::make_unique<util::AtomicFileWriter>();
    const bool opened = writer->Open(fn);
    t_Stream.error = writer->Error();
    t_Stream.writer = opened ? std::move(writer) : nullptr;
    t_Stream.markWritten = false;
    return opened;
}

bool TJGdata::SaveTempFile(const std::string& fn) {
    if (t_Stream.writer && t_Stream.writer->Target() != fn) {
        t_Stream.writer.reset();
        t_Stream.error = util::WriteError::RenameFailed;
        return false;
    }
    const bool streamed = t_Stream.writer != nullptr;
    // Written through the same writer as a stream, so the file is replaced as a whole: Jw_cad must never apply half
    // a result, where a partial list after "hd" would delete the selection without drawing it back.
    if (!streamed && !StreamResultTo(fn)) return false;
    if (t_MemN == 0) {
        // Jw_cad reads "hq" as "nothing to apply".
        WriteEncoded("hq\r\n");
    } else {
        WriteEncoded(t_Mem);
    }
    // A streamed result lives in its file only.
    if (streamed) t_Mem.clear();
    const bool written = t_Stream.writer->Commit();
    t_Stream.error = t_Stream.writer->Error();
    t_Stream.writer.reset();
    return written;
}

}  // namespace hatsol::jww
