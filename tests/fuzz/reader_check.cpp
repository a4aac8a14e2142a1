// The reader's properties over any bytes.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "tests/temp_folder.h"
#include "util/code_page.h"
#include "util/text_file_lines.h"

namespace hatsol::fuzz {

namespace {

// True when text is well-formed UTF-8: no stray continuation byte, no cut sequence, no overlong form, no
// surrogate and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    // Walks the text one sequence at a time. It stops at the first byte that breaks a rule.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (b0 < 0x80) {
            ++i;
            continue;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            c = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            c = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            c = b0 & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits. For example, lead 0xE3 gives 3, then 0x81
            // makes 0xC1, and 0x82 makes 0x3042.
            c = (c << 6) | (b & 0x3F);
        }
        // The smallest code point each length may hold rejects overlong forms. For example, E0 80
        // 80 decodes to 0, which is below 0x800.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The count of each kind code 1..15, as the reader keeps it.
std::vector<int32_t> KindCounts(const jww::TJGdata& JG) {
    // Entry 0 is a placeholder, so the vector index equals the kind code. The 16 entries follow
    // the same order as KindSizes.
    return {0,          JG.EntLineN, JG.EntCircN, JG.EntArcN,  JG.EntTextN, JG.EntPntN,  JG.EntMarkN, JG.EntDimN,
            JG.EntBlkN, JG.EntSld2N, JG.EntSld3N, JG.EntSld4N, JG.EntSldCN, JG.EntSldEN, JG.EntSldON, JG.EntSldGN};
}

// The list sizes in the same order as KindCounts, so counts[k] and sizes[k] describe the same
// kind.
std::vector<std::size_t> KindSizes(const jww::TJGdata& JG) {
    return {0,
            JG.EntLine.size(),
            JG.EntCirc.size(),
            JG.EntArc.size(),
            JG.EntText.size(),
            JG.EntPnt.size(),
            JG.EntMark.size(),
            JG.EntDim.size(),
            JG.EntBlk.size(),
            JG.EntSld2.size(),
            JG.EntSld3.size(),
            JG.EntSld4.size(),
            JG.EntSldC.size(),
            JG.EntSldE.size(),
            JG.EntSldO.size(),
            JG.EntSldG.size()};
}

// Gives the first string field that is not valid UTF-8, or an empty string when all are.
std::string TextFault(const jww::TJGdata& JG) {
    for (const jww::TJwwEntText& t : JG.EntText) {
        if (!IsValidUtf8(t.st) || !IsValidUtf8(t.fo)) {
            return "a text or its font is not valid UTF-8";
        }
    }
    for (const jww::TJwwEntDim& d : JG.EntDim) {
        if (!IsValidUtf8(d.txt.st)) {
            return "a dimension text is not valid UTF-8";
        }
    }
    for (const jww::TJwwEntBlk& b : JG.EntBlk) {
        if (!IsValidUtf8(b.nam)) {
            return "a block name is not valid UTF-8";
        }
    }
    if (!IsValidUtf8(JG.ZumenFile) || !IsValidUtf8(JG.CurFont)) {
        return "the drawing's file name or font is not valid UTF-8";
    }
    for (const std::string& name : JG.LGrpName) {
        if (!IsValidUtf8(name)) {
            return "a layer group name is not valid UTF-8";
        }
    }
    for (const std::string& name : JG.LayName) {
        if (!IsValidUtf8(name)) {
            return "a layer name is not valid UTF-8";
        }
    }
    return {};
}

}  // namespace

// Checks that each kind's counter matches its list, and that the selection order names every
// entity once, numbered per kind in order. It then checks the text fields.
std::string DrawingFault(const jww::TJGdata& JG) {
    const std::vector<int32_t> counts = KindCounts(JG);
    const std::vector<std::size_t> sizes = KindSizes(JG);
    int64_t total = 0;
    for (std::size_t kind = 1; kind < counts.size(); ++kind) {
        // A negative count would wrap when cast, so it is refused before the comparison.
        if (counts[kind] < 0 || static_cast<std::size_t>(counts[kind]) != sizes[kind]) {
            return "the count of kind " + std::to_string(kind) + " differs from its list";
        }
        // A 64-bit sum, so the total of fifteen 32-bit counts cannot overflow.
        total += counts[kind];
    }
    if (JG.EntN < 0 || static_cast<std::size_t>(JG.EntN) != JG.EntNo.size() || JG.EntN != total) {
        return "the selection order does not list every entity once";
    }
    // Entities enter the selection order as they are appended, so each kind's numbers run 0, 1, 2, ...
    std::vector<int32_t> next(counts.size(), 0);
    for (const jww::TJwwEntNo& entry : JG.EntNo) {
        // A kind outside 1..15 would index beyond next.
        if (entry.yn < 1 || static_cast<std::size_t>(entry.yn) >= counts.size()) {
            return "the selection order holds the unknown kind " + std::to_string(entry.yn);
        }
        // next[kind] is post-incremented, so entries of kind 1 must read 0, 1, 2 and so on. A
        // repeated 0, or a jump from 0 to 2, fails.
        if (entry.no != next[static_cast<std::size_t>(entry.yn)]++) {
            return "the selection order skips or repeats an entity of kind " + std::to_string(entry.yn);
        }
    }
    return TextFault(JG);
}

// Writes the bytes as the reader's input file and opens it. It then compares reading the file in
// pieces with decoding it whole, and checks how a NUL is handled and how MojiCode is set. Last, it
// checks the drawing read.
std::string CheckReader(std::string_view bytes) {
    const testing::TempFolder folder("hatsol-fuzz");
    if (folder.Path().empty()) {
        return "no temporary folder for the input";
    }
    // The reader takes a file path, not bytes, so the input goes through the temporary folder.
    const std::string path = folder.Write("JWC_TEMP.TXT", bytes);
    jww::TJGdata JG;
    JG.OpenTempFile(path);
    // The reader takes the file a piece at a time; in pieces of a few lines, the places where one ends and the next
    // begins fall everywhere, and the lines must still be those of the whole file decoded at once, up to the first
    // line that holds a NUL character, which refuses the file. (Far smaller pieces would slow the fuzzing down:
    // each non-ASCII piece opens the code-page converter.)
    const util::ByteOrderMark mark = util::DetectByteOrderMark(bytes);
    std::vector<std::string> whole = util::SplitLines(util::DecodeBytes(bytes.substr(mark.length), mark.encoding));
    const auto nulLine = std::find_if(whole.begin(), whole.end(),
                                      [](const std::string& line) { return line.find('\0') != std::string::npos; });
    const bool holdsNul = nulLine != whole.end();
    // Lines from the one with the NUL onward are dropped, because reading stops at that line.
    whole.erase(nulLine, whole.end());
    if (holdsNul != (JG.TempFileReadError() == jww::ReadError::NulCharacter)) {
        return holdsNul ? "a file with a NUL character is not refused" : "a file without a NUL character is refused";
    }
    // MojiCode must be true exactly when the bytes start with the UTF-8 byte-order mark. This is
    // compared only for files that were not refused.
    if (!holdsNul && JG.MojiCode != bytes.starts_with("\xEF\xBB\xBF")) {
        return "MojiCode does not follow the UTF-8 byte-order mark";
    }
    util::TextFileLines pieces(61);
    if (!pieces.Open(path)) {
        return "the file cannot be read piece by piece";
    }
    std::size_t count = 0;
    // count rises only after each line that was read, so on exit it equals the number of lines
    // given.
    for (std::string_view line; pieces.NextLine(line); ++count) {
        if (count >= whole.size() || line != whole[count]) {
            return "line " + std::to_string(count + 1) + " read piece by piece differs from the whole file's";
        }
    }
    if (count != whole.size()) {
        return "reading piece by piece gives fewer lines than the whole file";
    }
    // The NUL line is the one after the last line given, count + 1. Both the piece reader and the
    // drawing reader must report that line.
    if (holdsNul && (pieces.Fault() != util::TextFault::NulCharacter || pieces.FaultLine() != count + 1 ||
                     JG.TempFileReadErrorLine() != count + 1)) {
        return "the NUL character is not told on its own line";
    }
    return DrawingFault(JG);
}

}  // namespace hatsol::fuzz
