/*
 * Tests the exchange-file reader of TJGdata at two levels: single record lines fed through the
 * peer's ParseLine, and whole files read by OpenTempFile. Line cases build a fresh TJGdata and
 * turn every entity, in selection order, into one text with Describe. ExpectListsConsistent then
 * checks that each count matches its list and that EntNo numbers each list in order. File cases
 * write bytes into a temporary folder and check encodings, line breaks, refusal for NUL bytes,
 * over-long lines, memory limits and cancellation, where a refused file leaves the initial
 * drawing. Very long and random lines run under a time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jww/jgdata.h"
#include "tests/jww/jgdata_peer.h"
#include "tests/temp_folder.h"
#include "tests/watchdog.h"
#include "util/text_file_lines.h"

namespace hatsol::jww {
namespace {

using Peer = TJGdataPeer;
using namespace std::string_literals;

// Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release builds.
std::string Joined(std::string_view first, std::string_view second) {
    std::string text(first);
    text += second;
    return text;
}

// Lines go to one object in order, so attribute and curve state from earlier records applies to
// later ones.
void Parse(TJGdata& jg, std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
        Peer::ParseLine(jg, line);
    }
}

// The geometry of every entity in selection order, one short text per entity, so that a case can state
// the kind, the list it landed in and its values in one line.
std::string Describe(const TJGdata& jg) {
    std::ostringstream out;
    // Walks EntN entries; ExpectListsConsistent separately checks that EntN matches EntNo.size().
    for (int32_t k = 0; k < jg.EntN; ++k) {
        const TJwwEntNo& entry = jg.EntNo[static_cast<std::size_t>(k)];
        // no indexes the list chosen by yn; at() below throws on a bad index instead of reading
        // past the list.
        const auto i = static_cast<std::size_t>(entry.no);
        if (k > 0) {
            out << "; ";
        }
        switch (entry.yn) {
            case kKindLine: {
                const TJwwEntLine& e = jg.EntLine.at(i);
                // "c" and the curve number, 0 for a line outside any curve.
                out << "line c" << e.CrvNo << ' ' << e.x1 << ' ' << e.y1 << ' ' << e.x2 << ' ' << e.y2;
                break;
            }
            case kKindCircle: {
                const TJwwEntCircle& e = jg.EntCirc.at(i);
                out << "circle " << e.cx << ' ' << e.cy << ' ' << e.cr;
                break;
            }
            case kKindArc: {
                const TJwwEntArc& e = jg.EntArc.at(i);
                out << "arc " << e.cx << ' ' << e.cy << ' ' << e.cr << ' ' << e.sa << ' ' << e.ea << ' ' << e.he << ' '
                    << e.ka;
                break;
            }
            case kKindText: {
                const TJwwEntText& e = jg.EntText.at(i);
                // The kind number follows "text" directly; the cases show ch gives 0 through c2
                // giving 9, and cs giving 2.
                out << "text" << e.no << ' ' << e.x1 << ' ' << e.y1 << ' ' << e.x2 << ' ' << e.y2 << " [" << e.st
                    << ']';
                break;
            }
            case kKindPoint: {
                const TJwwEntPnt& e = jg.EntPnt.at(i);
                out << "point " << e.px << ' ' << e.py;
                break;
            }
            case kKindMark: {
                const TJwwEntMark& e = jg.EntMark.at(i);
                out << "mark " << e.px << ' ' << e.py << ' ' << e.bai << ' ' << e.ang << ' ' << e.cod;
                break;
            }
            case kKindDim: {
                const TJwwEntDim& e = jg.EntDim.at(i);
                // A dimension shows both its line and its text, the text's kind number included.
                out << "dim " << e.lin.x1 << ' ' << e.lin.y1 << ' ' << e.lin.x2 << ' ' << e.lin.y2 << " text"
                    << e.txt.no << " [" << e.txt.st << ']';
                break;
            }
            case kKindBlock: {
                const TJwwEntBlk& e = jg.EntBlk.at(i);
                out << "block " << e.px << ' ' << e.py << " [" << e.nam << ']';
                break;
            }
            case kKindSld2: {
                const TJwwEntSld2& e = jg.EntSld2.at(i);
                out << "sld2 " << e.x1 << ' ' << e.y1 << ' ' << e.x2 << ' ' << e.y2;
                break;
            }
            case kKindSld3: {
                const TJwwEntSld3& e = jg.EntSld3.at(i);
                out << "sld3 " << e.x1 << ' ' << e.y1 << ' ' << e.x2 << ' ' << e.y2 << ' ' << e.x3 << ' ' << e.y3;
                break;
            }
            case kKindSld4: {
                const TJwwEntSld4& e = jg.EntSld4.at(i);
                out << "sld4 " << e.x1 << ' ' << e.y1 << ' ' << e.x2 << ' ' << e.y2 << ' ' << e.x3 << ' ' << e.y3 << ' '
                    << e.x4 << ' ' << e.y4;
                break;
            }
            case kKindSldC:
            case kKindSldE: {
                // Both kinds share one struct and differ only in the list they sit in, so the
                // label is chosen from yn.
                const TJwwEntSldC& e = entry.yn == kKindSldC ? jg.EntSldC.at(i) : jg.EntSldE.at(i);
                out << (entry.yn == kKindSldC ? "sc " : "se ") << e.cx << ' ' << e.cy << ' ' << e.cr << ' ' << e.he
                    << ' ' << e.ka << ' ' << e.sa << ' ' << e.da << " fl" << e.fl;
                break;
            }
            case kKindSldO:
            case kKindSldG: {
                const TJwwEntSldD& e = entry.yn == kKindSldO ? jg.EntSldO.at(i) : jg.EntSldG.at(i);
                out << (entry.yn == kKindSldO ? "so " : "sg ") << e.cx << ' ' << e.cy << ' ' << e.cr << ' ' << e.he
                    << ' ' << e.ka << ' ' << e.sa << ' ' << e.da << " ri" << e.ri;
                break;
            }
            default:
                // An unexpected kind is printed as its number, so it shows up in the compared text
                // instead of vanishing.
                out << "kind " << entry.yn;
        }
    }
    return out.str();
}

// Every count field equals its list's size, and the selection order names each entry of each list once.
void ExpectListsConsistent(const TJGdata& jg) {
    EXPECT_EQ(static_cast<std::size_t>(jg.EntN), jg.EntNo.size());
    // Index 0 is a placeholder, so vector positions match kind numbers 1 to 15.
    const std::vector<std::size_t> sizes = {
        0,
        jg.EntLine.size(),
        jg.EntCirc.size(),
        jg.EntArc.size(),
        jg.EntText.size(),
        jg.EntPnt.size(),
        jg.EntMark.size(),
        jg.EntDim.size(),
        jg.EntBlk.size(),
        jg.EntSld2.size(),
        jg.EntSld3.size(),
        jg.EntSld4.size(),
        jg.EntSldC.size(),
        jg.EntSldE.size(),
        jg.EntSldO.size(),
        jg.EntSldG.size(),
    };
    const std::vector<int32_t> counts = {0,           jg.EntLineN, jg.EntCircN, jg.EntArcN,  jg.EntTextN, jg.EntPntN,
                                         jg.EntMarkN, jg.EntDimN,  jg.EntBlkN,  jg.EntSld2N, jg.EntSld3N, jg.EntSld4N,
                                         jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN};
    // next[kind] counts the entries of that kind met so far. Each EntNo.no must equal it, which
    // means 0, 1, 2, … per kind, with no gap and no repeat. For "ci", "pt", "ci", the entries are
    // {circle 0}, {point 0}, {circle 1}, and next ends with 2 circles and 1 point, equal to the
    // list sizes.
    std::vector<std::size_t> next(sizes.size(), 0);
    for (std::size_t kind = 1; kind < sizes.size(); ++kind) {
        EXPECT_EQ(static_cast<std::size_t>(counts[kind]), sizes[kind]) << "kind " << kind;
    }
    for (const TJwwEntNo& entry : jg.EntNo) {
        // Stops before an out-of-range kind can index next.
        ASSERT_GE(entry.yn, 1);
        ASSERT_LE(entry.yn, 15);
        EXPECT_EQ(static_cast<std::size_t>(entry.no), next[static_cast<std::size_t>(entry.yn)]++);
    }
    // Every entry of every list must have been named exactly once by the selection order.
    EXPECT_EQ(next, sizes);
}

struct GeometryCase {
    const char* name;
    std::vector<std::string> lines;
    const char* expected;
};

void RunGeometryCases(const std::vector<GeometryCase>& cases) {
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case, so no state crosses from one case to the next.
        TJGdata jg;
        for (const std::string& line : c.lines) {
            Peer::ParseLine(jg, line);
        }
        EXPECT_EQ(Describe(jg), c.expected);
        ExpectListsConsistent(jg);
    }
}

TEST(Reader, EntityRecordsAndFieldCounts) {
    // "pt" takes 2 numbers for a point, 5 or more for a mark, and 3 fields as a line; 4 are
    // skipped. "ci" takes 3 for a circle, 7 or more for an arc, and skips 5. Text needs four
    // numbers. After the quote, the rest of the line is the text verbatim; without a quote, the
    // text ends at a blank. "sl" skips 5 or 7 numbers, and "sc", "se", "so" and "sg" need eight.
    RunGeometryCases({
        {"BlankLines", {"", "   ", "\t \t"}, ""},
        {"LeadingBlankLine", {" 0 0 100 0"}, "line c0 0 0 100 0"},
        {"TrailingBlankMakesFiveFields", {" 0 0 100 0 "}, ""},
        {"TabsSeparate", {"0\t0\t100\t50"}, "line c0 0 0 100 50"},
        {"RunsOfBlanks", {"1   2 \t 3    4"}, "line c0 1 2 3 4"},
        {"PointWithThreeNumbersIsALine", {"pt 1 2 3"}, "line c0 0 1 2 3"},
        {"UnknownWordWithFourFieldsIsALine", {"#x 1 2 3"}, "line c0 0 1 2 3"},
        {"Comment", {"# 1 2 3", "#"}, ""},
        {"Point", {"pt 1 2"}, "point 1 2"},
        {"Mark", {"pt 1 2 0.5 90 3"}, "mark 1 2 0.5 90 3"},
        {"MarkWithExtraFields", {"pt 1 2 0.5 90 3 9 9"}, "mark 1 2 0.5 90 3"},
        {"PointWithFourNumbersSkipped", {"pt 1 2 3 4"}, ""},
        {"Circle", {"ci 0 0 5"}, "circle 0 0 5"},
        {"CircleWithTwoAnglesSkipped", {"ci 0 0 5 0 90"}, ""},
        {"Arc", {"ci 1 2 5 0 1.5 0.5 0.25"}, "arc 1 2 5 0 1.5 0.5 0.25"},
        {"ArcWithExtraField", {"ci 1 2 5 0 1.5 0.5 0.25 7"}, "arc 1 2 5 0 1.5 0.5 0.25"},
        {"Text", {"ch 1 2 1 0 \"hello world"}, "text0 1 2 1 0 [hello world]"},
        {"EveryTextPrefix",
         {"ch 0 0 1 0 \"a", "cv 0 0 1 0 \"a", "cs 0 0 1 0 \"a", "cr 0 0 1 0 \"a", "co 0 0 1 0 \"a", "cp 0 0 1 0 \"a",
          "ct 0 0 1 0 \"a", "ck 0 0 1 0 \"a", "cz 0 0 1 0 \"a", "c2 0 0 1 0 \"a"},
         "text0 0 0 1 0 [a]; text1 0 0 1 0 [a]; text2 0 0 1 0 [a]; text3 0 0 1 0 [a]; text4 0 0 1 0 [a]; "
         "text5 0 0 1 0 [a]; text6 0 0 1 0 [a]; text7 0 0 1 0 [a]; text8 0 0 1 0 [a]; text9 0 0 1 0 [a]"},
        {"ClosingQuoteIsPartOfTheText", {"ch 0 0 1 0 \"10\""}, "text0 0 0 1 0 [10\"]"},
        {"EmptyText", {"ch 0 0 1 0 \""}, "text0 0 0 1 0 []"},
        {"VerbatimKeepsBlanksQuotesAndEquals", {"ch 0 0 1 0 \" a=b \"c\"\t"}, "text0 0 0 1 0 [ a=b \"c\"\t]"},
        {"IdeographicSpaceIsNoSeparator",
         {"ch 0 0 1 0 \"\xE3\x80\x80x",
          "ci\xE3\x80\x80"
          "0 0 5"},
         "text0 0 0 1 0 [\xE3\x80\x80x]"},
        {"TextWithoutQuoteEndsAtBlank", {"ch 0 0 1 0 ab cd"}, "text0 0 0 1 0 [ab]"},
        {"TextWithTooFewNumbersSkipped", {"ch 0 0 1 \"a"}, ""},
        {"UnknownTextPrefixSkipped", {"cx 0 0 1 0 \"a"}, ""},
        {"Block", {"BL 1 2 door"}, "block 1 2 [door]"},
        {"BlockWithoutNameSkipped", {"BL 1 2"}, ""},
        {"TwoPointSolid", {"sl 0 0 5 5"}, "sld2 0 0 5 5"},
        {"SolidWithOddFieldCountsSkipped", {"sl 0 0 5 5 9", "sl 0 0 5 5 9 9 9"}, ""},
        {"CircularSolid", {"sc 1 2 5 0.5 0.1 0 3 5"}, "sc 1 2 5 0.5 0.1 0 3 fl5"},
        {"CircularSolidE", {"se 1 2 5 1 0 0 0 100"}, "se 1 2 5 1 0 0 0 fl100"},
        {"RingSector", {"so 1 2 5 1 0 0 3 2"}, "so 1 2 5 1 0 0 3 ri2"},
        {"RingSectorG", {"sg 1 2 5 1 0 0 0 2.5"}, "sg 1 2 5 1 0 0 0 ri2.5"},
        {"CircularSolidTooShortSkipped", {"sc 1 2 5 1 0 0 3", "so 1 2 5 1 0 0 3"}, ""},
        {"NonNumbersReadAsZero", {"NAN 1 INF -inf", "1e999 x 0x10 5"}, "line c0 0 1 0 0; line c0 0 0 0 5"},
        {"KeywordsAreCaseSensitive", {"CI 0 0 5", "bl 1 2 x"}, "line c0 0 0 0 5; line c0 0 1 2 0"},
    });
}

// Corners closer than a tolerance between 1e-12 and 2e-12 count as one. Duplicates are dropped,
// and what remains decides the kind: four distinct corners give sld4, three give sld3, and fewer
// give a two-point sld2.
TEST(Reader, SolidCornersThatCoincideReduceTheSolid) {
    // For example, "sl 0 0 10 0 10 10 0 0" has its fourth corner on its first, leaving the
    // triangle 0 0, 10 0, 10 10. A three-corner record with any coinciding pair becomes sld2.
    RunGeometryCases({
        {"Triangle", {"sl 0 0 10 0 0 10"}, "sld3 0 0 10 0 0 10"},
        {"ThreeFirstTwoCoincide", {"sl 0 0 0 0 5 5"}, "sld2 0 0 5 5"},
        {"ThreeLastTwoCoincide", {"sl 0 0 5 5 5 5"}, "sld2 0 0 5 5"},
        // A triangle without area would be taken for a solid to hatch and vanish from the drawing; as a
        // segment solid it is written back.
        {"ThreeFirstAndThirdCoincide", {"sl 0 0 5 5 0 0"}, "sld2 0 0 5 5"},
        {"ThreeAllCoincide", {"sl 1 1 1 1 1 1"}, "sld2 1 1 1 1"},
        {"Quadrilateral", {"sl 0 0 10 0 10 10 0 10"}, "sld4 0 0 10 0 10 10 0 10"},
        {"QuadWithExtraField", {"sl 0 0 10 0 10 10 0 10 7"}, "sld4 0 0 10 0 10 10 0 10"},
        {"FirstThreeCoincide", {"sl 1 1 1 1 1 1 5 5"}, "sld2 1 1 5 5"},
        {"LastThreeCoincide", {"sl 0 0 5 5 5 5 5 5"}, "sld2 0 0 5 5"},
        {"TwoPairs", {"sl 0 0 0 0 5 5 5 5"}, "sld2 0 0 5 5"},
        {"FourthOnFirst", {"sl 0 0 10 0 10 10 0 0"}, "sld3 0 0 10 0 10 10"},
        {"FourthOnSecond", {"sl 0 0 10 0 10 10 10 0"}, "sld3 0 0 10 0 10 10"},
        {"FourthOnThird", {"sl 0 0 10 0 10 10 10 10"}, "sld3 0 0 10 0 10 10"},
        {"ThirdOnFirst", {"sl 0 0 10 0 0 0 0 10"}, "sld3 0 0 10 0 0 10"},
        {"ThirdOnSecond", {"sl 0 0 10 0 10 0 0 10"}, "sld3 0 0 10 0 0 10"},
        {"SecondOnFirst", {"sl 0 0 0 0 10 0 0 10"}, "sld3 0 0 10 0 0 10"},
        {"FoldedBackIsASegment", {"sl 0 0 5 5 5 5 0 0"}, "sld2 0 0 5 5"},
        {"AlternatingIsASegment", {"sl 0 0 5 5 0 0 5 5"}, "sld2 0 0 5 5"},
        {"ThreeOnOneIsASegment", {"sl 0 0 0 0 5 5 0 0"}, "sld2 0 0 5 5"},
        {"WithinTolerance", {"sl 0 0 10 0 10 10 1e-12 -1e-12"}, "sld3 0 0 10 0 10 10"},
        {"JustOutsideTolerance", {"sl 0 0 10 0 10 10 2e-12 0"}, "sld4 0 0 10 0 10 10 2e-12 0"},
    });
}

TEST(Reader, CurvesAndDimensions) {
    // "msg" holds the next line record, a later line replacing it, until a "cs" text joins both
    // into one dimension whose text has kind 2. Another text or "#" ends the wait, and "cs" with
    // nothing waiting is a plain text of kind 2.
    RunGeometryCases({
        {"CurveEndsAtComment",
         {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#", "0 1 0 0"},
         "line c1 0 0 1 0; line c1 1 0 1 1; line c1 1 1 0 1; line c0 0 1 0 0"},
        {"CurveNumbersCount",
         {"pl", "0 0 1 0", "pl", "1 0 1 1", "#", "pl", "2 0 2 1"},
         "line c1 0 0 1 0; line c2 1 0 1 1; line c3 2 0 2 1"},
        {"AttributeRecordEndsCurve", {"pl", "0 0 1 0", "lc2", "1 0 1 1"}, "line c1 0 0 1 0; line c0 1 0 1 1"},
        {"PointColourEndsCurve", {"pl", "0 0 1 0", "pn2", "1 0 1 1"}, "line c1 0 0 1 0; line c0 1 0 1 1"},
        {"EntityEndsCurve", {"pl", "0 0 1 0", "ci 0 0 1", "1 0 1 1"}, "line c1 0 0 1 0; circle 0 0 1; line c0 1 0 1 1"},
        {"AttributeBitsAndPointsKeepCurve",
         {"pl", "0 0 1 0", "z1", "hhp1", "hp1 0 0", "bz", "1 0 1 1"},
         "line c1 0 0 1 0; line c1 1 0 1 1"},
        {"Dimension", {"msg", "0 0 10 0", "cs 5 1 1 0 \"10"}, "dim 0 0 10 0 text2 [10]"},
        {"LaterLineReplacesPendingLine", {"msg", "0 0 10 0", "0 0 20 0", "cs 5 1 1 0 \"20"}, "dim 0 0 20 0 text2 [20]"},
        {"OtherTextEndsDimension",
         {"msg", "0 0 10 0", "ch 5 1 1 0 \"10", "cs 5 1 1 0 \"x"},
         "text0 5 1 1 0 [10]; text2 5 1 1 0 [x]"},
        {"CommentEndsDimension", {"msg", "#", "0 0 10 0"}, "line c0 0 0 10 0"},
        {"CurveEndsDimensionAndBack",
         {"msg", "pl", "0 0 1 0", "msg", "0 0 2 0", "cs 0 0 1 0 \"2"},
         "line c1 0 0 1 0; dim 0 0 2 0 text2 [2]"},
        {"AttributeKeepsDimension", {"msg", "0 0 10 0", "lc3", "cs 5 1 1 0 \"10"}, "dim 0 0 10 0 text2 [10]"},
        {"CsWithoutDimensionIsText", {"cs 5 1 1 0 \"10"}, "text2 5 1 1 0 [10]"},
    });
}

TEST(Reader, CurveOpenedAfterDimensionStartsAfresh) {
    TJGdata jg;
    // "pl" after "msg" drops the pending dimension; the second "msg" in turn closes the curve.
    Parse(jg, {"msg", "pl"});
    EXPECT_TRUE(Peer::w_CrvFl(jg));
    EXPECT_FALSE(Peer::w_DimFl(jg));
    Parse(jg, {"msg"});
    EXPECT_FALSE(Peer::w_CrvFl(jg));
    EXPECT_TRUE(Peer::w_DimFl(jg));
}

TEST(Reader, DimensionKeepsTheAttributesOfItsLine) {
    TJGdata jg;
    // The line takes the state at its arrival: colour 3, line type 4, Attr 1 from "z1". The
    // dimension itself takes the state when "cs" arrives: colour 6, Attr 0, since the per-entity
    // bits were used up by the line. The text colour comes from the "hcc" table for kind 2.
    Parse(jg, {"hcc 1 2 3 4 5 6 7 8 9 10", "lg1", "ly2", "lc3", "lt4", "msg", "z1", "0 0 10 0", "lc6", "cn2",
               "cs 5 1 1 0 \"10"});
    ASSERT_EQ(jg.EntDimN, 1);
    const TJwwEntDim& dim = jg.EntDim[0];
    EXPECT_EQ(dim.lin.att, (TJwwEntAttr{0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(dim.att, (TJwwEntAttr{0, 1, 2, 6, 4, 0, 0}));
    EXPECT_EQ(dim.txt.att.Col, 2);  // colour of text kind 2
    EXPECT_EQ(dim.txt.cn, 2);
    EXPECT_EQ(dim.lin.CrvNo, 0);
    // The parts live only inside the dimension; neither the line list nor the text list gets an
    // entry.
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_EQ(jg.EntTextN, 0);
}

TEST(Reader, LayerGroupAndLayerDigits) {
    struct Case {
        const char* line;
        int32_t group;
    };
    // One hex digit in either case; no digit, a non-hex letter or a multi-byte character give 0.
    constexpr Case kCases[] = {{"lg0", 0},  {"lg9", 9}, {"lgA", 10}, {"lga", 10}, {"lgF", 15},
                               {"lgf", 15}, {"lg", 0},  {"lgz", 0},  {"lgG", 0},  {"lg\xE3\x80\x80", 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        TJGdata jg;
        // "lg3" comes first, so the case's record is the second group record and must leave
        // CurLGrp at 3.
        Peer::ParseLine(jg, "lg3");
        Peer::ParseLine(jg, c.line);
        EXPECT_EQ(Peer::w_LGrp(jg), c.group);
        EXPECT_EQ(jg.CurLGrp, 3);  // only the first record sets the current group

        std::string layer = c.line;
        // Turns the group record into the matching layer record, "lgA" into "lyA"; this is the
        // first layer record, so CurLay is set too.
        layer[1] = 'y';
        Peer::ParseLine(jg, layer);
        EXPECT_EQ(Peer::w_Lay(jg), c.group);
        EXPECT_EQ(jg.CurLay, c.group);
    }
}

TEST(Reader, LayerStatesAndNamesGoToTheirGroup) {
    TJGdata jg;
    // "lgB 2" gives group 11 state 2, and "lyC 3" gives layer 12 of group 11 state 3. The layer
    // tables hold 16 layers per group, so the index is 11 * 16 + 12 = 188. Name records keep the
    // text after the keyword, leading blank included.
    Parse(jg, {"lgB 2", "lyC 3", "lgn Walls and doors", "lyn壁　面 A", "lyn"});
    EXPECT_EQ(jg.LGrpStat[11], 2);
    EXPECT_EQ(jg.LayStat[11 * 16 + 12], 3);
    EXPECT_EQ(jg.LGrpName[11], " Walls and doors");
    EXPECT_EQ(jg.LayName[11 * 16 + 12], "");  // the later empty name replaces the first
    Parse(jg, {"lyn壁　面 A"});
    EXPECT_EQ(jg.LayName[11 * 16 + 12], "壁　面 A");
}

TEST(Reader, NamesForAGroupOutsideTheTablesAreDropped) {
    TJGdata jg;
    // Group 99 and layer -4 lie outside the tables; "ly1 5" then names layer 1 of group 99, still
    // outside.
    Peer::w_LGrp(jg) = 99;
    Peer::w_Lay(jg) = -4;
    Parse(jg, {"lgn x", "lyn y", "ly1 5"});
    for (const std::string& name : jg.LGrpName) {
        EXPECT_TRUE(name.empty());
    }
    for (const std::string& name : jg.LayName) {
        EXPECT_TRUE(name.empty());
    }
    for (int32_t state : jg.LayStat) {
        EXPECT_EQ(state, 0);
    }
}

TEST(Reader, AttributeRecordsSetTheStateAndTheFirstValues) {
    TJGdata jg;
    // "lc10 255" gives colour 10 and solid colour 255. "cn0 4 5 0.5 6" gives kind 0 with the four
    // values 4, 5, 0.5, 6, and "cc5" gives w_Mbs 5. Each first record also sets the matching Cur
    // value.
    Parse(jg, {"lc10 255", "lt2", "lw3", "cn0 4 5 0.5 6", "cc5", "pn7"});
    EXPECT_EQ(jg.CurCol, 10);
    EXPECT_EQ(Peer::w_SlCol(jg), 255);
    EXPECT_EQ(jg.CurLtp, 2);
    EXPECT_EQ(jg.CurWid, 3);
    EXPECT_TRUE(jg.WidF);
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 4.0);
    EXPECT_EQ(jg.CurMjsH, 5.0);
    EXPECT_EQ(jg.CurMjsD, 0.5);
    EXPECT_EQ(jg.CurMjsC, 6);
    EXPECT_EQ(Peer::w_Mbs(jg), 5);
    EXPECT_EQ(Peer::w_PtCol(jg), 7);

    // These later records change only the w_ state; the Cur values keep what the first records
    // gave.
    Parse(jg, {"lc10", "lc4", "lt5", "lw6", "cn3", "cc9"});
    EXPECT_EQ(Peer::w_SlCol(jg), 255);  // "lc10" without a value keeps the solid colour
    EXPECT_EQ(Peer::w_Col(jg), 4);
    EXPECT_EQ(Peer::w_Ltp(jg), 5);
    EXPECT_EQ(Peer::w_Wid(jg), 6);
    EXPECT_EQ(Peer::w_Mjs(jg), 3);
    EXPECT_EQ(Peer::w_MjsW(jg), 4.0);  // kind 3 leaves the free size alone
    EXPECT_EQ(Peer::w_Mbs(jg), 0);     // base point 9 does not exist
    EXPECT_EQ(jg.CurCol, 10);
    EXPECT_EQ(jg.CurLtp, 2);
    EXPECT_EQ(jg.CurWid, 3);
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 4.0);
}

TEST(Reader, FreeTextSizeNeedsAllFourValues) {
    TJGdata jg;
    // The first record has only three values and the second carries one extra. After both, CurMjsW
    // is still its initial 2.0, while the w_ fields hold 7, 8, 0.25 and 9 from the second record,
    // its extra field ignored.
    Parse(jg, {"cn0 4 5 0.5", "cn0 7 8 0.25 9 extra"});
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 2.0);  // the first record was short
    EXPECT_EQ(Peer::w_MjsW(jg), 7.0);
    EXPECT_EQ(Peer::w_MjsH(jg), 8.0);
    EXPECT_EQ(Peer::w_MjsD(jg), 0.25);
    EXPECT_EQ(Peer::w_MjsC(jg), 9);
}

TEST(Reader, FontNames) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* font;
        const char* curFont;
    };
    // After "cn\"$", the whole rest is the name, blanks included; without the quote it ends at the
    // first blank. CurFont takes the first name that is not empty, so "A B" stays while the later
    // "C" only reaches w_Font.
    const Case kCases[] = {
        {"QuotedKeepsBlanks", {"cn\"$ＭＳ 明朝"}, "ＭＳ 明朝", "ＭＳ 明朝"},
        {"UnquotedEndsAtBlank", {"cn$ＭＳ 明朝"}, "ＭＳ", "ＭＳ"},
        {"FirstNonEmptySetsCurrent", {"cn\"$", "cn\"$A B", "cn\"$C"}, "C", "A B"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        for (const std::string& line : c.lines) {
            Peer::ParseLine(jg, line);
        }
        EXPECT_EQ(Peer::w_Font(jg), c.font);
        EXPECT_EQ(jg.CurFont, c.curFont);
    }
}

TEST(Reader, EntitiesCarryTheAttributeStateAndPerEntityStateClears) {
    TJGdata jg;
    // Traced: "hhp7" gives the first line picking point 7, and "z1", "z1", "z5" OR together to 1 |
    // 1 | 16 = 17. Both are used up by that line, so the second line has 0 and 0. "z2" gives the
    // circle Attr 2. The point takes its colour 8 from "pn8", and the solid its colour 10 from
    // "lc10", with 65280 as its Color.
    Parse(jg, {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "z1", "z5", "hhp7", "0 0 1 0", "1 0 2 0", "z2", "ci 0 0 1",
               "pn8", "pt 1 1", "lc10 65280", "sl 0 0 1 0 0 1"});
    ASSERT_EQ(jg.EntLineN, 2);
    EXPECT_EQ(jg.EntLine[0].att, (TJwwEntAttr{7, 2, 3, 4, 5, 6, 17}));
    EXPECT_EQ(jg.EntLine[1].att, (TJwwEntAttr{0, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(jg.EntCirc.at(0).att, (TJwwEntAttr{0, 2, 3, 4, 5, 6, 2}));
    EXPECT_EQ(jg.EntPnt.at(0).att, (TJwwEntAttr{0, 2, 3, 8, 5, 6, 0}));
    EXPECT_EQ(jg.EntSld3.at(0).att, (TJwwEntAttr{0, 2, 3, 10, 5, 6, 0}));
    EXPECT_EQ(jg.EntSld3.at(0).Color, 65280);
    EXPECT_EQ(Peer::w_Attr(jg), 0);
    EXPECT_EQ(Peer::w_IPNo(jg), 0);
}

TEST(Reader, TextTakesItsSizeFromItsKind) {
    TJGdata jg;
    Parse(jg, {"hcw 1 2 3 4 5 6 7 8 9 10", "hch 11 12 13 14 15 16 17 18 19 20", "hcd 0 0 0.5 0 0 0 0 0 0 0",
               "hcc 1 2 3 4 5 6 7 8 9 10", "cn3", "cc4", "cn\"$Font A", "ch 0 0 1 0 \"kind three", "cn0 7 8 0.25 9",
               "ch 0 0 1 0 \"free", "cn11", "ch 0 0 1 0 \"out of range", "cn10", "ch 0 0 1 0 \"last kind"});
    ASSERT_EQ(jg.EntTextN, 4);
    const TJwwEntText& kind3 = jg.EntText[0];
    EXPECT_EQ(kind3.cn, 3);
    EXPECT_EQ(kind3.cc, 4);
    EXPECT_EQ(kind3.mw, 3.0);
    EXPECT_EQ(kind3.mh, 13.0);
    EXPECT_EQ(kind3.md, 0.5);
    EXPECT_EQ(kind3.att.Col, 3);
    EXPECT_EQ(kind3.fo, "Font A");
    const TJwwEntText& free = jg.EntText[1];
    EXPECT_EQ(free.cn, 0);
    EXPECT_EQ(free.mw, 7.0);
    EXPECT_EQ(free.mh, 8.0);
    EXPECT_EQ(free.md, 0.25);
    EXPECT_EQ(free.att.Col, 9);
    const TJwwEntText& outOfRange = jg.EntText[2];
    EXPECT_EQ(outOfRange.cn, 11);
    EXPECT_EQ(outOfRange.mw, 7.0);  // kinds outside 1..10 use the free size
    EXPECT_EQ(outOfRange.att.Col, 9);
    EXPECT_EQ(jg.EntText[3].mw, 10.0);
    EXPECT_EQ(jg.EntText[3].att.Col, 10);
}

TEST(Reader, SettingsRecords) {
    TJGdata jg;
    // "hk" sets Jikukaku, "hs" the 16 group scales, "hzs" the sheet size, "hn" the area's four
    // values and "bz" Zusun. "file=" keeps everything after it, blanks and further '=' included.
    Parse(jg, {"hk 30", "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "hzs 420 297", "hn 1 2 3 4", "bz",
               "file=C:\\jww\\my drawing=1.jww"});
    EXPECT_EQ(jg.Jikukaku, 30.0);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(jg.LGrpScale[k], k + 1.0);
    }
    EXPECT_EQ(jg.ZumenXsize, 420.0);
    EXPECT_EQ(jg.ZumenYsize, 297.0);
    EXPECT_EQ(jg.AreaX1, 1.0);
    EXPECT_EQ(jg.AreaY2, 4.0);
    EXPECT_TRUE(jg.Zusun);
    EXPECT_EQ(jg.ZumenFile, "C:\\jww\\my drawing=1.jww");

    // Records one field short change nothing.
    TJGdata shortRecords;
    // Each record has one field fewer than it needs, which must leave the initial values, down to
    // the RGB table.
    Parse(shortRecords, {"hk", "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", "hzs 420", "hn 1 2 3", "hcw 1 2 3 4 5 6 7 8 9",
                         "hrgb 1 2 3 4 5 6 7"});
    EXPECT_EQ(shortRecords.LGrpScale[0], 1.0);
    EXPECT_EQ(shortRecords.ZumenXsize, 1189.0);
    EXPECT_EQ(shortRecords.AreaX1, 0.0);
    EXPECT_EQ(shortRecords.Mojisyu[1].mw, 3.0);
    EXPECT_EQ(shortRecords.RGB[0], 0);
}

TEST(Reader, FileKeywordAnywhereInTheFirstField) {
    TJGdata jg;
    Peer::ParseLine(jg, "図面file=D:\\a b.jww");
    // The first five characters go, whatever they are; a multi-byte character is never split.
    EXPECT_EQ(jg.ZumenFile, "e=D:\\a b.jww");
}

TEST(Reader, IndicatedPoints) {
    struct Case {
        const char* line;
        int32_t number;  // 0: the record is dropped
        TJwwIndPoint point;
    };
    // The number after "hp" must be 1 to 99. It may be followed by "-" (code 1), "ln" (2), "ci"
    // (3) or "ch" (4), which becomes the point's fourth value; in "ln-" the "ln" wins. A number
    // out of range, one that overflows, or a missing number or y coordinate drops the record.
    const Case kCases[] = {
        {"hp1 10 20", 1, {true, 10, 20, 0}},
        {"hp1- 10 20", 1, {true, 10, 20, 1}},
        {"hp2ln 1 2", 2, {true, 1, 2, 2}},
        {"hp3ci 1 2", 3, {true, 1, 2, 3}},
        {"hp4ch 1 2", 4, {true, 1, 2, 4}},
        {"hp99 1 2 extra", 99, {true, 1, 2, 0}},
        {"hp12ln- 1 2", 12, {true, 1, 2, 2}},
        {"hp0 1 2", 0, {}},
        {"hp100 1 2", 0, {}},
        {"hp-1 1 2", 0, {}},
        {"hp1 10", 0, {}},
        {"hp 1 2", 0, {}},
        {"hp2147483649 1 2", 0, {}},
        {"hpx 1 2", 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        TJGdata jg;
        Peer::ParseLine(jg, c.line);
        EXPECT_EQ(jg.IPointN, c.number == 0 ? 0 : 1);
        // Every slot but the case's own must stay default, which shows no record writes a
        // neighbouring slot.
        for (int n = 0; n < kIndPointCount; ++n) {
            EXPECT_EQ(jg.IPoints[n], n == c.number ? c.point : TJwwIndPoint{}) << "point " << n;
        }
    }
}

TEST(Reader, IndicatedPointGivenTwiceCountsTwice) {
    TJGdata jg;
    Parse(jg, {"hp1 1 2", "hp1 3 4"});
    // IPointN counts records, not distinct points, while the second record overwrites slot 1.
    EXPECT_EQ(jg.IPointN, 2);
    EXPECT_EQ(jg.IPoints[1], (TJwwIndPoint{true, 3, 4, 0}));
}

TEST(Reader, PickingPointNumberGoesToTheNextEntityOnly) {
    struct Case {
        const char* line;
        int32_t number;
    };
    // Unlike "hp", any number fitting int32 is taken, negatives and 150 included. A suffix other
    // than "ln", "ci" or "ch" gives 0, as does a number that overflows int32. Anything after the
    // suffix is ignored, so "hhp8ln9" gives 8.
    constexpr Case kCases[] = {{"hhp7", 7},  {"hhp12ln", 12}, {"hhp3ci", 3},  {"hhp4ch", 4},
                               {"hhp", 0},   {"hhpln", 0},    {"hhp-4", -4},  {"hhp150", 150},
                               {"hhp5x", 0}, {"hhp6 9", 6},   {"hhp8ln9", 8}, {"hhp99999999999", 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        TJGdata jg;
        Parse(jg, {c.line, "ci 0 0 1", "ci 0 0 2"});
        ASSERT_EQ(jg.EntCircN, 2);
        EXPECT_EQ(jg.EntCirc[0].att.IPNo, c.number);
        // Only the next entity gets the number; the second circle has 0.
        EXPECT_EQ(jg.EntCirc[1].att.IPNo, 0);
    }
}

TEST(Reader, RgbTableKeepsItsFirst356Values) {
    std::string line = "hrgb";
    // 398 values, 42 more than the table's kRgbCount entries, so the check shows the first ones
    // kept and the rest dropped.
    for (int k = 1; k <= 398; ++k) {
        line += ' ' + std::to_string(k);
    }
    TJGdata jg;
    Peer::ParseLine(jg, line);
    for (int k = 0; k < kRgbCount; ++k) {
        ASSERT_EQ(jg.RGB[k], k + 1);
    }
}

TEST(Reader, LineKeepsItsFirst400Fields) {
    std::string many = "hrgb";
    for (int k = 1; k < 1000; ++k) {
        many += " 7";
    }
    TJGdata jg;
    // 1000 fields are cut to 400, still enough for all 356 RGB values.
    Peer::ParseLine(jg, many);
    EXPECT_EQ(jg.RGB[355], 7);

    // Exactly 400 fields and then a closing blank: still 400 fields, not a line record with a=401.
    std::string fourHundred = "pt 1 2 3 4 5";
    for (int k = 6; k < 400; ++k) {
        fourHundred += " 9";
    }
    Peer::ParseLine(jg, fourHundred + " ");
    Peer::ParseLine(jg, fourHundred + " extra fields beyond the limit");
    ASSERT_EQ(jg.EntMarkN, 2);
    // The mark's code is the fifth number; fields after the cap change nothing.
    EXPECT_EQ(jg.EntMark[1].cod, 5);

    // A name record joins its fields: only fields 1..399 take part.
    std::string name;
    // 599 words of " w"; the name is fields 1 to 399 with their blanks, its first 2 * 399
    // characters.
    for (int k = 1; k < 600; ++k) {
        name += " w";
    }
    Peer::ParseLine(jg, "lgn" + name);
    EXPECT_EQ(jg.LGrpName[0], name.substr(0, 2 * 399));
}

TEST(Reader, HostileLinesNeitherCrashNorWriteOutsideTables) {
    TJGdata jg;
    // A single 1 MiB word, a number with 5000 zeros, names with 300 nines, and lines of 500000
    // fields.
    const std::string longWord(1 << 20, 'x');
    const std::string longNumber = Joined("1", std::string(5000, '0'));
    std::string manyFields;
    for (int k = 0; k < 500000; ++k) {
        manyFields += "1 ";
    }
    Parse(jg, {longWord,
               Joined("ch 0 0 1 0 \"", longWord),
               longNumber + " 0 " + longNumber + " 5",
               Joined(Joined("hp", std::string(300, '9')), " 1 2"),
               Joined("hhp", std::string(300, '9')),
               "lg\xFF",
               "ly\x80",
               "cc\xE3\x81\x82",
               "cn2147483647",
               "ch 0 0 1 0 \"big kind",
               "cn-2147483648",
               "lc-2147483648",
               Joined("hs", std::string(2000, ' ')),
               "\"\"\"\"",
               "====",
               std::string("ci 0\0 0 5", 9),
               std::string("\0\0\0\0", 4),
               manyFields,
               "sl " + manyFields,
               std::string(1 << 20, '\t'),
               "hrgb 1e99 -1e99 NaN INF $FFFFFFFF 0x7fffffff 2147483648 -0"});
    // The two texts are the 1 MiB one and "big kind"; the latter keeps kind 2147483647 and, being
    // out of range, takes the free width 2.0.
    EXPECT_EQ(jg.EntTextN, 2);
    EXPECT_EQ(jg.EntText[0].st.size(), longWord.size());
    EXPECT_EQ(jg.EntText[1].cn, 2147483647);
    EXPECT_EQ(jg.EntText[1].mw, 2.0);
    ASSERT_EQ(jg.EntLineN, 1);
    // The 5000-zero number lies beyond double and reads as 0, while the record's y2 is 5.
    EXPECT_EQ(jg.EntLine[0].x1, 0.0);  // beyond the range of double reads as 0
    EXPECT_EQ(jg.EntLine[0].y2, 5.0);
    EXPECT_EQ(jg.IPointN, 0);
    // The test expects "$FFFFFFFF" to read as -1, "0x7fffffff" as 2147483647, and "2147483648",
    // beyond int32, as 0.
    EXPECT_EQ(jg.RGB[4], -1);
    EXPECT_EQ(jg.RGB[5], 2147483647);
    EXPECT_EQ(jg.RGB[6], 0);
    ExpectListsConsistent(jg);

    // Random bytes, lines of random length: the reader must stay inside its tables (ASan and UBSan watch).
    constexpr const char* kKeywords[] = {"lg", "ly", "lc", "cn", "cc", "hp", "hhp", "sl ", "ch ", "lgn"};
    // A fixed seed, so a failing byte sequence comes back on every run.
    std::mt19937 random(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string line(random() % 200, '\0');
        for (char& c : line) {
            c = static_cast<char>(random() % 256);
        }
        // Give a share of the lines a real keyword so that the rules behind them run on garbage too.
        if (n % 2 == 0) {
            // Every second line starts with a keyword, so the rules behind it parse random bytes
            // too.
            line.insert(0, kKeywords[random() % 10]);
        }
        Peer::ParseLine(jg, line);
    }
    ExpectListsConsistent(jg);
    // Random "lg" records must keep the group within the 0..15 the tables can hold.
    EXPECT_GE(Peer::w_LGrp(jg), 0);
    EXPECT_LE(Peer::w_LGrp(jg), 15);
}

// ---- Reading files ----------------------------------------------------------------------------

class ReaderFile : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        // The same name each time, so each Write replaces the file of the one before.
        const std::filesystem::path path = folder_ / "JWC_TEMP.TXT";
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path.string();
    }

    // The test data folder is found through the HATSOL_SOURCE_DIR macro, which must be defined
    // when building.
    static std::string Fixture(const char* name) { return std::string(HATSOL_SOURCE_DIR) + "/tests/fixtures/" + name; }

    hatsol::testing::TempFolder temp_;
    // A reference into temp_; declared after it, so temp_ is constructed first.
    const std::filesystem::path& folder_ = temp_.Path();
};

TEST_F(ReaderFile, MissingFileOrFolderLeavesTheInitialDrawing) {
    // A missing file, a folder and an empty path must all fail and leave every value as a fresh
    // object has it.
    for (const std::string& path : {(folder_ / "none.txt").string(), folder_.string(), std::string()}) {
        SCOPED_TRACE(path);
        TJGdata jg;
        EXPECT_FALSE(jg.OpenTempFile(path));
        EXPECT_FALSE(jg.MojiCode);
        EXPECT_EQ(jg.EntN, 0);
        EXPECT_EQ(jg.ZumenXsize, 1189.0);
    }
}

// An empty file is read: it holds a drawing without entities.
TEST_F(ReaderFile, EmptyFileIsRead) {
    TJGdata jg;
    EXPECT_TRUE(jg.OpenTempFile(Write("")));
    EXPECT_EQ(jg.EntN, 0);
}

TEST_F(ReaderFile, EveryLineBreakEndsALine) {
    TJGdata jg;
    // CR LF, LF and a lone CR each end a line, the empty line between them stores nothing, and the
    // last line is read without a break.
    EXPECT_TRUE(jg.OpenTempFile(Write("ci 0 0 1\r\nci 0 0 2\nci 0 0 3\rci 0 0 4\r\n\r\nci 0 0 5")));
    EXPECT_EQ(Describe(jg), "circle 0 0 1; circle 0 0 2; circle 0 0 3; circle 0 0 4; circle 0 0 5");
}

// One line's fields never reach into the next: a longer line's fields do not fill up a shorter one, and a font name
// put together around its quote gives way to the next one.
TEST_F(ReaderFile, EachLineHasOnlyItsOwnFields) {
    TJGdata jg;
    // If fields carried over, "1 2 3 4" would count eight fields after the solid and be skipped,
    // and the name "C" would not replace "A B".
    EXPECT_TRUE(jg.OpenTempFile(
        Write("cn\"$A B\r\nsl 0 0 10 0 10 10 0 10\r\n1 2 3 4\r\ncn\"$C\r\nch 5 6 1 0 \"t u\r\npt 7 8\r\n")));
    EXPECT_EQ(Describe(jg), "sld4 0 0 10 0 10 10 0 10; line c0 1 2 3 4; text0 5 6 1 0 [t u]; point 7 8");
    EXPECT_EQ(jg.CurFont, "A B");
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].fo, "C");
}

// Jw_cad never writes a NUL character. The text once ended at one: the line after it was not written back and the
// second triangle not hatched, while "hd" deleted both. Such a file is refused whole in every encoding, and the
// NUL's line is named.
TEST_F(ReaderFile, NulCharacterRefusesTheWholeFileNamingItsLine) {
    const std::string text =
        std::string("hq\r\nsl 0 0 10 0 10 10\r\n0 0 5 5\r\n") + '\0' + "1 1 2 2\r\nsl 20 0 30 0 30 10\r\n";
    const auto utf16 = [&text](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        // Each character becomes a two-byte unit after the byte-order mark, which is enough
        // because the text holds only single bytes.
        for (const char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    const std::pair<const char*, std::string> encodings[] = {
        {"CP932", text}, {"UTF-8", "\xEF\xBB\xBF" + text}, {"UTF-16 LE", utf16(false)}, {"UTF-16 BE", utf16(true)}};
    for (const auto& [name, bytes] : encodings) {
        SCOPED_TRACE(name);
        TJGdata jg;
        EXPECT_FALSE(jg.OpenTempFile(Write(bytes)));
        EXPECT_EQ(jg.TempFileReadError(), ReadError::NulCharacter);
        EXPECT_EQ(jg.TempFileReadErrorLine(), 4u);
        // The three lines before the NUL leave nothing behind either.
        EXPECT_EQ(jg.EntN, 0);
        EXPECT_EQ(jg.EntSld3N, 0);
    }
}

// A line longer than the reader takes (far beyond any record Jw_cad writes) refuses the file, naming the line.
TEST_F(ReaderFile, LineLongerThanTheLimitRefusesTheWholeFile) {
    std::string bytes = "hq\r\nsl 0 0 10 0 10 10\r\nch 0 0 1 0 \"";
    const std::size_t lineStart = bytes.size() - 12;
    bytes.append(util::TextFileLines::kMaxLineBytes + 1 - (bytes.size() - lineStart), 'a');
    bytes += "\r\nsl 20 0 30 0 30 10\r\n";
    TJGdata jg;
    EXPECT_FALSE(jg.OpenTempFile(Write(bytes)));
    EXPECT_EQ(jg.TempFileReadError(), ReadError::LineTooLong);
    EXPECT_EQ(jg.TempFileReadErrorLine(), 3u);
    EXPECT_EQ(jg.EntN, 0);
}

// Jw_cad writes its exchange file in the ANSI code page (CP932) unless it starts with a byte-order mark.
TEST_F(ReaderFile, Cp932FileDecodesJapaneseText) {
    TJGdata jg;
    jg.OpenTempFile(Fixture("jww_cp932.txt"));
    EXPECT_FALSE(jg.MojiCode);
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].st, "壁の厚さ　１２０");
    EXPECT_EQ(jg.EntText[0].fo, "ＭＳ 明朝");
    // Layer 1 of group 5, at 5 * 16 + 1.
    EXPECT_EQ(jg.LayName[5 * 16 + 1], " 壁");
    EXPECT_EQ(jg.EntSld4N, 1);
    EXPECT_EQ(jg.IPoints[1], (TJwwIndPoint{true, -50, 25, 0}));
}

TEST_F(ReaderFile, Utf8ByteOrderMarkSetsMojiCode) {
    TJGdata jg;
    jg.OpenTempFile(Fixture("jww_utf8_bom.txt"));
    EXPECT_TRUE(jg.MojiCode);
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].st, "壁の厚さ　１２０");
    EXPECT_EQ(jg.EntText[0].fo, "ＭＳ 明朝");
    EXPECT_EQ(jg.CurLGrp, 5);  // the mark is no part of the first line: "lg5" still reads

    // The same UTF-8 text without the mark is taken for the ANSI code page.
    std::ifstream in(Fixture("jww_utf8_bom.txt"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    TJGdata plain;
    // The same bytes without their three-byte mark are decoded as the ANSI code page, so the text
    // no longer matches.
    plain.OpenTempFile(Write(bytes.substr(3)));
    EXPECT_FALSE(plain.MojiCode);
    EXPECT_EQ(plain.EntTextN, 1);
    EXPECT_NE(plain.EntText.at(0).st, "壁の厚さ　１２０");
}

TEST_F(ReaderFile, Utf16FileIsReadWithoutSettingMojiCode) {
    const std::u16string text = u"lc3\r\nch 0 0 1 0 \"壁\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Little-endian: the low byte, then the high, after the FF FE mark.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    TJGdata jg;
    jg.OpenTempFile(Write(bytes));
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(jg.CurCol, 3);
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].st, "壁");
}

// The entities may take twice the file's size or the floor, whichever is more. A file past that is refused as a
// whole: a half-read drawing would be written back with entities missing after "hd" deleted them all.
TEST_F(ReaderFile, DrawingThatWouldTakeTooMuchMemoryIsRefusedAndLeavesNothing) {
    // Short line records: each 9 bytes in the file takes a line entry and a selection entry in memory.
    std::string dense = "bz\r\nlc5\r\nsl 0 0 10 0 0 10\r\n";
    // 20000 lines of 9 bytes make about 180 KB of file, while each line costs more than 18 bytes
    // of entities, as the check on the read below confirms.
    for (int k = 0; k < 20000; ++k) dense += "0 0 1 1\r\n";
    const std::string path = Write(dense);

    TJGdata refused;
    // Floor 0 leaves only twice the file's size as the limit, which this file passes.
    EXPECT_FALSE(refused.OpenTempFile(path, 0));
    EXPECT_EQ(refused.TempFileReadError(), ReadError::TooLarge);
    EXPECT_EQ(refused.EntN, 0);
    EXPECT_EQ(refused.EntLineN, 0);
    EXPECT_EQ(refused.EntSld3N, 0);
    EXPECT_EQ(refused.EntityBytes(), 0u);
    // The "bz" and "lc5" before the lines leave no trace either, so the refused read undoes every
    // kind of state.
    EXPECT_FALSE(refused.Zusun);
    EXPECT_EQ(refused.CurCol, 1);

    // The same file under a floor it fits in is read whole, and what it holds is counted.
    TJGdata read;
    // A 4 MiB floor is above what the entities take, so the same file reads whole.
    EXPECT_TRUE(read.OpenTempFile(path, std::uint64_t{4} << 20));
    EXPECT_EQ(read.TempFileReadError(), ReadError::None);
    EXPECT_EQ(read.EntLineN, 20000);
    // More than twice the file's size, which shows the first read was refused by the size rule.
    EXPECT_GT(read.EntityBytes(), std::uint64_t{2} * dense.size());
    EXPECT_LE(read.EntityBytes(), std::uint64_t{4} << 20);

    // Records with coordinates of full precision, as a drawing mostly has them, fit in twice the file's size.
    std::string precise;
    // About 70 bytes a line against the same entry in memory, so even floor 0 is enough.
    for (int k = 0; k < 20000; ++k) precise += "200.593236332026 7.10028166183104 205.343166088814 9.7386081640596\r\n";
    TJGdata plan;
    EXPECT_TRUE(plan.OpenTempFile(Write(precise), 0));
    EXPECT_EQ(plan.EntLineN, 20000);

    TJGdata missing;
    EXPECT_FALSE(missing.OpenTempFile((folder_ / "none.txt").string()));
    EXPECT_EQ(missing.TempFileReadError(), ReadError::Unreadable);
}

// A read stopped through its cancel flag is refused as a whole, like one too large; a flag that stays false changes
// nothing.
TEST_F(ReaderFile, CancelledReadIsRefusedAndLeavesNothing) {
    const std::string path = Write("bz\r\nlc5\r\nsl 0 0 10 0 0 10\r\n0 0 1 1\r\n");
    std::atomic<bool> cancel{false};
    TJGdata read;
    // The default floor; the file gives a triangle and one line, so two entities.
    EXPECT_TRUE(read.OpenTempFile(path, kReadMemoryFloor, &cancel));
    EXPECT_EQ(read.EntN, 2);

    // Set before the read begins, so the read stops and nothing from the file remains.
    cancel = true;
    TJGdata cancelled;
    EXPECT_FALSE(cancelled.OpenTempFile(path, kReadMemoryFloor, &cancel));
    EXPECT_EQ(cancelled.TempFileReadError(), ReadError::Cancelled);
    EXPECT_EQ(cancelled.EntN, 0);
    EXPECT_EQ(cancelled.EntityBytes(), 0u);
    EXPECT_FALSE(cancelled.Zusun);
    EXPECT_EQ(cancelled.CurCol, 1);
}

// Texts count with their own storage, so a file of long texts cannot slip past the limit.
TEST_F(ReaderFile, LongTextsCountWithTheirStorage) {
    const std::string text(500, 'a');
    std::string bytes;
    for (int k = 0; k < 100; ++k) {
        bytes += "ch 0 0 1 0 \"";
        bytes += text;
        bytes += "\r\n";
    }
    TJGdata jg;
    EXPECT_TRUE(jg.OpenTempFile(Write(bytes)));
    EXPECT_EQ(jg.EntTextN, 100);
    // Each text counts its struct plus the characters of its string, so 100 texts of 500 bytes
    // each count at least that much.
    EXPECT_GE(jg.EntityBytes(), std::uint64_t{100} * (sizeof(TJwwEntText) + text.size()));
}

// Lines of a million fields, read from a file: the field cutting stops at 400 fields, so each line costs time in
// proportion to its length and no more, and what is stored is what the first 400 fields say. A circle after each
// long line shows that reading goes on behind it.
TEST_F(ReaderFile, LinesOfAMillionFieldsKeepTheirFirst400) {
    constexpr int kMillion = 1'000'000;
    const auto repeated = [](std::string_view field) {
        std::string text;
        // Reserved once, so building the million fields does not reallocate.
        text.reserve(static_cast<std::size_t>(kMillion) * (field.size() + 1));
        for (int k = 0; k < kMillion; ++k) {
            text += ' ';
            text += field;
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string line;
        std::string entities;  // Describe of what was read, the circle behind included
    };
    // A line of only numbers or blanks matches no rule and stores nothing. In TextTail, substr(1)
    // drops the first blank, leaving "w w w …" of 2 * 1000000 - 1 characters.
    const Case cases[] = {
        // A four-point solid from its first eight numbers; the rest are extra fields, ignored.
        {"SolidRecord", Joined("sl 0 0 10 0 10 10 0 10", repeated("7")), "sld4 0 0 10 0 10 10 0 10; circle 0 0 5"},
        // A line record has exactly four fields; 400 are no line record, and no rule takes the line.
        {"LineRecord", Joined("0 0 100 0", repeated("1.5")), "circle 0 0 5"},
        // The quote opens the text: the whole tail is one field, the text.
        {"TextTail", Joined("ch 0 0 1 0 \"", repeated("w").substr(1)), "text0 0 0 1 0 [w w w]; circle 0 0 5"},
        {"OnlyNumbers", repeated("3").substr(1), "circle 0 0 5"},
        {"OnlyBlanks", std::string(kMillion, ' '), "circle 0 0 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(Joined(c.line, "\r\nci 0 0 5\r\n"));
        // Runs the read under a time limit and hands back the lambda's text.
        const std::string description = hatsol::testing::FinishesWithin([&] {
            TJGdata jg;
            jg.OpenTempFile(path);
            ExpectListsConsistent(jg);
            std::string text = Describe(jg);
            // Long texts are shown by their first characters and their length.
            if (jg.EntTextN == 1) {
                EXPECT_EQ(jg.EntText[0].st.size(), 2u * kMillion - 1);
                // Swaps the million-character text in the description for its first five
                // characters, "w w w".
                text.replace(text.find('[') + 1, jg.EntText[0].st.size(), jg.EntText[0].st.substr(0, 5));
            }
            return text;
        });
        EXPECT_EQ(description, c.entities);
    }

    // Tables filled from a long record take what fits: the 356 RGB values, and a name of fields 1 to 399.
    const std::string path =
        Write(Joined(Joined("hrgb", repeated("9")), Joined(Joined("\r\nlgn", repeated("n")), "\r\n")));
    TJGdata jg;
    hatsol::testing::FinishesWithin([&] { return jg.OpenTempFile(path); });
    EXPECT_EQ(jg.RGB[0], 9);
    EXPECT_EQ(jg.RGB[kRgbCount - 1], 9);
    // Each field adds " n", so fields 1 to 399 give the first 2 * 399 characters.
    EXPECT_EQ(jg.LGrpName[0], repeated("n").substr(0, 2 * 399));
}

}  // namespace
}  // namespace hatsol::jww
