// The exchange object between Jw_cad and Hatsol: the drawing read from JWC_TEMP.TXT,
// the attribute state, and the command buffer that becomes the result file.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jww/block_list.h"
#include "util/atomic_file_writer.h"

namespace hatsol::jww {

// Attributes that head every entity record.
struct TJwwEntAttr {
    int32_t IPNo = 0;  // indicated point that picked the entity ("hhp"), 0 if none
    int32_t LGrp = 0;  // layer group 0..15
    int32_t Lay = 0;   // layer 0..15 within the group
    int32_t Col = 0;   // colour code: 1..9 pens, 10 the solid's own RGB, 101..356 SXF colours
    int32_t Ltp = 0;   // line type code
    int32_t Wid = 0;   // line width
    int32_t Attr = 0;  // attribute bits 1, 2, 4, 8, 16 ("z1".."z5")
    bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;  // shared by the lines of one curve ("pl" ... "#"); 0 outside a curve
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    bool operator==(const TJwwEntCircle&) const = default;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    double sa = 0.0;  // start angle
    double ea = 0.0;  // end angle
    double he = 0.0;  // flatness: second semi-axis / cr, 1 for a circular arc
    double ka = 0.0;  // tilt of the ellipse
    bool operator==(const TJwwEntArc&) const = default;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;  // prefix code: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2"
    int32_t cc = 0;  // text base point code 0..8
    int32_t cn = 0;  // text kind 0..10
    double mw = 0.0;
    double mh = 0.0;
    double md = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;  // direction of the text line as a vector; a zero vector is no direction
    double y2 = 0.0;
    std::string fo;  // font name
    std::string st;  // the text itself
    bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0;
    double py = 0.0;
    bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0;
    double py = 0.0;
    double bai = 0.0;  // size factor
    double ang = 0.0;
    int32_t cod = 0;  // symbol code
    bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;  // the dimension line, CrvNo 0
    TJwwEntText txt;  // the value text, no = 2
    bool operator==(const TJwwEntDim&) const = default;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0;
    double py = 0.0;
    std::string nam;
    bool operator==(const TJwwEntBlk&) const = default;
};

// In the solid records Color is the solid's own RGB colour (R + 256*G + 65536*B), the one that
// counts when att.Col is 10.
struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double x3 = 0.0;
    double y3 = 0.0;
    bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double x3 = 0.0;
    double y3 = 0.0;
    double x4 = 0.0;
    double y4 = 0.0;
    bool operator==(const TJwwEntSld4&) const = default;
};

// Circular solid ("sc", "se"). Angles in radians; fl: 0 sector, 5 segment, -1 the region between
// the arc and the tangents at its ends, anything else the whole circle or ellipse.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;  // radius along the first axis
    double he = 0.0;  // flatness: second semi-axis = cr * he
    double ka = 0.0;  // tilt of the first axis
    double sa = 0.0;  // start angle
    double da = 0.0;  // swept angle
    int32_t fl = 0;
    bool operator==(const TJwwEntSldC&) const = default;
};

// Ring sector ("so", "sg"): between the outer arc (cr, he) and an inner arc of radius ri.
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    double he = 0.0;
    double ka = 0.0;
    double sa = 0.0;
    double da = 0.0;
    double ri = 0.0;
    bool operator==(const TJwwEntSldD&) const = default;
};

struct TJwwIndPoint {
    bool flg = false;  // the point was present in the file
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0;  // suffix of the "hp" record: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
    bool operator==(const TJwwIndPoint&) const = default;
};

// One entry of the selection order: kind code and zero-based index into that kind's list.
struct TJwwEntNo {
    int32_t yn = 0;
    int32_t no = 0;
    bool operator==(const TJwwEntNo&) const = default;
};

// One polyline segment held back by the command writer.
struct TJwwPLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const TJwwPLine&) const = default;
};

// Size and colour of one text kind of the drawing ("hcw", "hch", "hcd", "hcc").
struct MojisyuEntry {
    double mw = 3.0;
    double mh = 3.0;
    double md = 0.0;
    int32_t mc = 2;
    bool operator==(const MojisyuEntry&) const = default;
};

// Kind codes of the selection order.
inline constexpr int32_t kKindLine = 1;
inline constexpr int32_t kKindCircle = 2;
inline constexpr int32_t kKindArc = 3;
inline constexpr int32_t kKindText = 4;
inline constexpr int32_t kKindPoint = 5;
inline constexpr int32_t kKindMark = 6;
inline constexpr int32_t kKindDim = 7;
inline constexpr int32_t kKindBlock = 8;
inline constexpr int32_t kKindSld2 = 9;
inline constexpr int32_t kKindSld3 = 10;
inline constexpr int32_t kKindSld4 = 11;
inline constexpr int32_t kKindSldC = 12;
inline constexpr int32_t kKindSldE = 13;
inline constexpr int32_t kKindSldO = 14;
inline constexpr int32_t kKindSldG = 15;

inline constexpr int kLayerGroupCount = 16;
inline constexpr int kLayerCount = 256;     // 16 groups x 16 layers, index group * 16 + layer
inline constexpr int kIndPointCount = 100;  // numbers 1..99 are used, entry 0 never
inline constexpr int kRgbCount = 356;
inline constexpr int kMojisyuCount = 11;     // text kinds 1..10; entry 0 is unused
inline constexpr int32_t kMaxWidth = 30000;  // widest line width Jw_cad takes
inline constexpr int32_t kListBlock = 1000;  // lists grow in blocks of this many entries
// Bytes of result text that a streaming command buffer collects before handing them to the file: large enough that
// writes stay few, small enough that memory is set by the drawing and not by the result.
inline constexpr std::size_t kStreamChunk = std::size_t{512} * 1024;
// Hatch pieces formatted elsewhere (SendHatchPieces) of at least this many bytes go to a streaming result's file
// directly, not through the buffer.
inline constexpr std::size_t kDirectWriteBytes = std::size_t{64} * 1024;
// Font of the attribute state before any font record.
inline constexpr char kDefaultFont[] = "<ＭＳ ゴシック>";

// Entities may take this much memory however small the exchange file: a drawing of short integer records takes
// several times its file's size.
inline constexpr std::uint64_t kReadMemoryFloor = std::uint64_t{1} << 30;

// Why an exchange file was not read.
enum class ReadError {
    None,
    Unreadable,    // missing, a folder, or a read failed
    TooLarge,      // its entities would take more memory than allowed
    NulCharacter,  // a line holds a NUL character (TempFileReadErrorLine says which)
    LineTooLong,   // a line is longer than util::TextFileLines::kMaxLineBytes (TempFileReadErrorLine says which)
    Cancelled,     // the caller's cancel flag stopped the read
};

class TJGdataPeer;  // test access to the private attribute state
class HatchPieceText;

// The exchange object. One instance lives for the whole run: it is filled by OpenTempFile, drained
// by the S_ commands into t_Mem, and written by SaveTempFile (or streamed to the file as it is produced, after
// StreamResultTo). Every list is a BlockList whose size() equals its count field; storage is added in blocks of 1000
// entries (capacity() shows it). A copy does not take over a streaming write: it starts with none.
class TJGdata final {
public:
    // Create: every field gets its initial value.
    TJGdata();
    // Destroy: releases the lists.
    ~TJGdata();
    TJGdata(const TJGdata&) = default;
    TJGdata& operator=(const TJGdata&) = default;

    // ---- Object management -------------------------------------------------------------------
    void DataInit();
    void DataFree();
    // Empties the command buffer and releases its storage; a streaming result starts again from nothing.
    void StopJwwGaibu();
    // Appends (a_yn, a_no) to the selection order.
    void SetEntNo(int32_t a_yn, int32_t a_no);
    // Fills at from the attribute state (w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Attr).
    void SetEntAttr(TJwwEntAttr& at) const;
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) const;
    // Colour code of an entry of the dialog's colour list: <= 0 CurCol, else ColorCodeOfItem (1..9 itself, >= 10
    // col + 91).
    int32_t GetColorItems(int32_t col) const;
    // Line type code of an entry of the dialog's line type list: <= 0 CurLtp, else LtypeCodeOfItem (1..9 itself,
    // 10..18 ltp + 1, >= 19 ltp + 12).
    int32_t GetLtypeItems(int32_t ltp) const;
    // Screen colour (packed RGB) of a colour code; 0 for a code without a table entry.
    int32_t GetColorDisp(int32_t col) const;

    // ---- Reader ------------------------------------------------------------------------------
    // Reads the exchange file fn into the object, a piece at a time. Answers true when the file was opened and read
    // (lines that match no record are skipped, so any readable file counts). False when it is missing, a folder or
    // unreadable, which leaves every field but MojiCode (false) as it was; and false when it fails part-way, a line
    // holds a NUL character or is too long, its entities would take more memory than twice the file's size or
    // memoryFloor, whichever is larger, or cancel (polled after every line, so that a user who stops a long read waits
    // no longer than one line) became true: the object is then emptied, as a new one, so that nothing half read can be
    // written back. TempFileReadError says which.
    bool OpenTempFile(const std::string& fn, std::uint64_t memoryFloor = kReadMemoryFloor,
                      const std::atomic<bool>* cancel = nullptr);
    // Why the last OpenTempFile answered false; ReadError::None after it answered true.
    ReadError TempFileReadError() const { return t_ReadError; }
    // The 1-based number of the line that the last OpenTempFile refused the file for (a NUL character, a line too
    // long); 0 for any other outcome.
    std::uint64_t TempFileReadErrorLine() const { return t_ReadErrorLine; }
    // Bytes of memory that the entities hold (their records, selection order entries and texts).
    std::uint64_t EntityBytes() const { return t_EntityBytes; }

    // ---- Command writer ----------------------------------------------------------------------
    // Forgets what the result file has set: the next command of every attribute kind is written whatever its
    // value. Call once before the first command.
    void S_Init();
    // Appends s as one line of the result file, unchecked. While the result streams, a full buffer goes to the file.
    void SendMem(std::string_view s);
    // The lines held in the buffer, in the order sent; while the result streams, only those not yet in the file.
    // A line that itself holds CR LF reads back as two.
    std::vector<std::string_view> MemLines() const;
    void S_Comment(const std::string& s);
    void S_Area();
    // Attribute commands. Each writes its record only when its value differs from the one last written or its
    // kind is forced (after S_Init; a written layer group forces the layer). A mode of 1 reads the value as an
    // entry of the dialog's colour or line type list.
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    // Nothing at all when the exchange file carried no width; -1 is the drawing's current width.
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    // Colour 10 with an RGB value ("lc10 " and the value), the colour of a solid drawn in its own colour.
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    // The "z1" ... "z5" lines of the attribute bits 1, 2, 4, 8, 16 (5 wins over 4); never suppressed.
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
    // Appends hatch pieces formatted elsewhere (HatchPieceText), leaving out their first colour line when S_Col
    // would have left it out here, and takes their last colour as the colour last written. While the result streams,
    // pieces of kDirectWriteBytes or more go to the file at once, after the buffer.
    void SendHatchPieces(const HatchPieceText& pieces);
    // Has the lines from now on written into a temporary file beside fn as they are produced, so that a result of
    // any size needs only kStreamChunk bytes of buffer; SaveTempFile(fn) completes it. Answers false when the
    // temporary file cannot be created (ResultWriteError says why); the buffer then keeps every line.
    bool StreamResultTo(const std::string& fn);
    // Ends a streaming result without writing it: the temporary file is removed and its target stays as it was.
    void AbandonResult() { t_Stream.writer.reset(); }
    // Writes the buffer, or "hq" when no line was sent, as CR LF lines into fn: UTF-8 with its byte-order mark when
    // the exchange file was UTF-8, else the ANSI code page. The file is replaced as a whole; on failure fn stays as
    // it was (ResultWriteError says why). Answers whether fn now holds the result. The buffer is kept, except that
    // a streamed result is in the file only: the stream ends here, and a streamed fn other than this one is
    // abandoned and answers false.
    bool SaveTempFile(const std::string& fn);
    // Why the last StreamResultTo or SaveTempFile failed; WriteError::None after a success.
    util::WriteError ResultWriteError() const { return t_Stream.error; }

    // ---- Entity output commands --------------------------------------------------------------
    // Entity records, written with whatever attributes were set last. Degenerate geometry (points closer than
    // 1e-10, a radius, flatness or text direction within 1e-10 of zero, an unknown solid form) writes nothing.
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    // Collects a segment for S_PLine, which writes one segment as a plain line and more as a "pl" ... "#" block.
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLineReset();
    void S_PLine();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::string& m);
    // A blank m writes the length of the dimension line as its text.
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               const std::string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    // A quadrilateral with two coinciding corners is written as the triangle that is left, or not at all when
    // its outline folds back on itself.
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // ---- Re-emission of selected entities ----------------------------------------------------
    // Write the i-th stored entity of a kind back: layer group and layer, its kind's attribute commands, its "z"
    // lines and its record. An override replaces the entity's own value unless it is -1 (layer group and layer:
    // unless it lies outside 0 ... 15). For solids a3 = 10 takes a4 as the RGB value.
    void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    // Curve form: opens a "pl" block when the line starts a curve other than cn, and closes it unless selection
    // entry j + 1 is the next line of that curve. cn carries the open curve from call to call (0: none).
    void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7);
    void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    // The whole selection in selection order, blocks left out, then back to the drawing's current layer group and
    // layer. a1 ... a8: layer group, layer, colour, line type, width, text colour, text base point, solid RGB
    // value. Esc, polled before every hundredth entry, empties the buffer and ends the walk. S_EntAllp writes the
    // curves last, each as one polyline block, by ascending curve number.
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    // Answers whether the user holds Esc down, polled by S_EntAll and S_EntAllp; left empty, the keyboard's own
    // Esc key answers. Tests set it to press Esc at a chosen moment.
    std::function<bool()> EscapeTest;

    // ---- In-memory append --------------------------------------------------------------------
    // Setters of the current attribute state, normalised like the matching S_ commands; they write nothing and
    // force nothing.
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(const std::string& fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    // Append one entity to its list and the selection order, with the attributes of the current state; geometry
    // that the matching S_ command would leave out is not appended (a flat arc becomes circular instead). The
    // overloads with a record give the appended entity those attributes, a quadrilateral's reduced triangle too.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::string& am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               const std::string& m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, const std::string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);

private:
    bool EscapePressed() const;
    // An appended circular or ring solid: the attributes and solid colour of the current attribute state and the
    // given geometry.
    TJwwEntSldC CircularSolid(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                              int32_t acod) const;
    TJwwEntSldD RingSolid(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                          double ari) const;

    friend class TJGdataPeer;

    // Appends one entry by the growth rule: storage is reserved for count + 999 entries whenever the
    // new count is 1, 1001, 2001, ..., so capacity() is always the next multiple of 1000 (a new block;
    // stored entries never move).
    template <class Record>
    static void AppendEntry(BlockList<Record>& list, int32_t& count, Record entry) {
        ++count;
        if (count % kListBlock == 1) {
            list.reserve(static_cast<std::size_t>(count) + (kListBlock - 1));
        }
        list.push_back(std::move(entry));
    }

    // Reader steps (reader.cpp).
    // The fields of one line look into it (or into joined) and last only while the line is read.
    using Fields = std::vector<std::string_view>;
    struct LineFields {
        Fields fields;
        std::string joined;  // a field that a quote splits, put together
    };
    void ParseLine(std::string_view line, LineFields& cut);
    void ReadLayerGroup(const Fields& f);
    void ReadLayer(const Fields& f);
    void ReadColour(const Fields& f);
    void ReadLineType(const Fields& f);
    void ReadWidth(const Fields& f);
    void ReadFont(const Fields& f);
    void ReadTextKind(const Fields& f);
    void ReadTextBasePoint(const Fields& f);
    void ReadIndicatedPoint(const Fields& f);
    void ReadPickingPoint(const Fields& f);
    void ReadTextOrDimension(const Fields& f);
    void ReadLineRecord(const Fields& f);
    void ReadThreePointSolid(const Fields& f);
    void ReadFourPointSolid(const Fields& f);
    TJwwEntText TextFromFields(int32_t no, const Fields& f) const;
    template <class Solid>
    Solid CircularSolidFields(const Fields& f) const;
    // Argument normalisation shared by the attribute commands and the append setters (command_writer.cpp).
    int32_t NormalizedWidth(int32_t wid) const;
    void NormalizeTextKind(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col, int32_t mode) const;
    // Attributes, base point, kind, size and font of a new text, from the attribute state (jgdata.cpp).
    void FillTextSettings(TJwwEntText& t) const;
    TJwwEntAttr CurrentAttr() const;
    void EndEntity();
    // Records the entity in the selection order under the index it is about to get, then appends it.
    template <class Record>
    void AddEntity(int32_t kind, BlockList<Record>& list, int32_t& count, Record entry) {
        t_EntityBytes += sizeof(Record) + sizeof(TJwwEntNo) + HeapBytes(entry);
        SetEntNo(kind, count);
        AppendEntry(list, count, std::move(entry));
    }
    // Memory that a record holds outside itself: the storage of its texts.
    template <class Record>
    static std::size_t HeapBytes(const Record&) {
        return 0;
    }
    static std::size_t HeapBytes(const TJwwEntText& text);
    static std::size_t HeapBytes(const TJwwEntDim& dim) { return HeapBytes(dim.txt); }
    static std::size_t HeapBytes(const TJwwEntBlk& block);

    // Attribute state: while reading, the attributes for the next entity; once the command writer
    // has been started, the attributes last written to the command buffer.
    bool w_FlgLGrp = true;
    bool w_FlgLay = true;
    bool w_FlgCol = true;
    bool w_FlgLtp = true;
    bool w_FlgWid = true;
    bool w_FlgMjs = true;
    bool w_FlgMbs = true;
    bool w_FlgFont = true;
    bool w_FlgPCol = true;
    bool w_FlgSCol = true;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = 0;
    int32_t w_Lay = 0;
    int32_t w_Col = 1;
    int32_t w_Ltp = 1;
    int32_t w_Wid = 0;
    int32_t w_Mjs = 1;
    double w_MjsW = 2.0;
    double w_MjsH = 2.0;
    double w_MjsD = 0.0;
    int32_t w_MjsC = 1;
    int32_t w_Mbs = 0;
    std::string w_Font = kDefaultFont;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = 1;
    int32_t w_SlCol = 0;

public:
    // ---- Drawing settings and indicated points ---------------------------------------------
    bool MojiCode = false;  // the exchange file was UTF-8; the result is written as UTF-8 too
    double Jikukaku = 0.0;
    std::string ZumenFile;
    std::array<double, kLayerGroupCount> LGrpScale{};  // set to 1.0 each by DataInit
    double ZumenXsize = 1189.0;
    double ZumenYsize = 841.0;
    std::array<MojisyuEntry, kMojisyuCount> Mojisyu{};  // index = text kind 1..10
    std::array<int32_t, kRgbCount> RGB{};
    bool Zusun = false;  // coordinates are paper millimetres ("bz")
    double AreaX1 = 0.0;
    double AreaY1 = 0.0;
    double AreaX2 = 0.0;
    double AreaY2 = 0.0;
    int32_t CurLGrp = 0;
    int32_t CurLay = 0;
    int32_t CurCol = 1;
    int32_t CurLtp = 1;
    int32_t CurWid = 0;
    int32_t CurMjs = 1;
    double CurMjsW = 2.0;
    double CurMjsH = 2.0;
    double CurMjsD = 0.0;
    int32_t CurMjsC = 1;
    std::string CurFont;
    std::array<TJwwIndPoint, kIndPointCount> IPoints{};  // index = point number 1..99
    int32_t IPointN = 0;
    bool WidF = false;  // the file carried a width record; width commands are written only then
    std::array<int32_t, kLayerGroupCount> LGrpStat{};
    std::array<std::string, kLayerGroupCount> LGrpName{};
    std::array<int32_t, kLayerCount> LayStat{};
    std::array<std::string, kLayerCount> LayName{};

    // ---- Entities --------------------------------------------------------------------------
    int32_t EntN = 0;
    BlockList<TJwwEntNo> EntNo;  // every entity in file order
    int32_t EntLineN = 0;
    BlockList<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0.0, 0.0, 1.0, 0.0};  // the pending dimension line
    int32_t EntCircN = 0;
    BlockList<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    BlockList<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    BlockList<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    BlockList<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    BlockList<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    BlockList<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    BlockList<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    BlockList<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    BlockList<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    BlockList<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    BlockList<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    BlockList<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    BlockList<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    BlockList<TJwwEntSldD> EntSldG;

    // ---- Command buffer ----------------------------------------------------------------------
    // Every line sent, each ended by CR LF as the result file has it, so that writing is one encoding pass over one
    // block of text instead of a heap string per line. t_MemN counts every line sent, also those already streamed.
    int32_t t_MemN = 0;
    std::string t_Mem;
    int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;
    int32_t aCol = 0;   // display colour of the last colour set by the append operations
    int32_t aSCol = 0;  // display colour of the last solid colour set by the append operations

private:
    // The streaming write of the result. A copy starts without one: one temporary file has one writer.
    struct ResultStream {
        ResultStream() = default;
        ResultStream(const ResultStream&) {}
        ResultStream& operator=(const ResultStream&) {
            writer.reset();
            markWritten = false;
            error = util::WriteError::None;
            return *this;
        }
        std::unique_ptr<util::AtomicFileWriter> writer;  // set while the result streams
        bool markWritten = false;                        // the byte-order mark (if any) is in the file
        util::WriteError error = util::WriteError::None;
    };
    // Counts lines just appended to t_Mem, each ended by CR LF; while the result streams, a full buffer goes to the
    // file.
    void MemLinesAdded(int32_t lines);
    // Encodes whole lines of text into the result's encoding and hands them to the streaming writer.
    void WriteEncoded(std::string_view text);
    // Hands the buffer to the streaming writer and empties it.
    void FlushMem();
    ResultStream t_Stream;
    ReadError t_ReadError = ReadError::None;
    std::uint64_t t_ReadErrorLine = 0;
    std::uint64_t t_EntityBytes = 0;
};

}  // namespace hatsol::jww
