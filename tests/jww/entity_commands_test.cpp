// Entity records: their forms, the geometry they leave out, and the reduction of quadrilaterals.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "jww/jgdata.h"
#include "tests/jww/sent_lines.h"

namespace hatsol::jww {
namespace {

using Lines = std::vector<std::string>;

// The records one call must write, in order, after a fresh S_Init.
struct RecordCase {
    const char* name;
    std::function<void(TJGdata&)> write;
    Lines expected;
};

void ExpectRecords(const std::vector<RecordCase>& cases) {
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.S_Init();
        c.write(jg);
        EXPECT_EQ(SentLines(jg), c.expected);
    }
}

TEST(EntityCommands, LinesPointsMarksCirclesArcs) {
    // NaN is the radius of a circle that is expected to be written as NAN, while tiny and negative
    // radii give no record.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The length tolerance lies between 1e-11 and 1e-9: a line of length 1e-11 is dropped and one
    // of 1e-9 is written. Mark code 12 is written as -3, and a mark size of 1e-11 is written as 1.
    ExpectRecords({
        {"line is four numbers", [](TJGdata& jg) { jg.S_Line(0, 0, 100, 50); }, {"0 0 100 50"}},
        {"line shorter than the tolerance", [](TJGdata& jg) { jg.S_Line(1, 1, 1 + 1e-11, 1); }, {}},
        {"short line above the tolerance", [](TJGdata& jg) { jg.S_Line(0, 0, 0, 1e-9); }, {"0 0 0 1E-9"}},
        {"line of numbers in their longest form",
         [](TJGdata& jg) {
             // This is the longest number form: fifteen significant digits, an upper-case E and an
             // exponent without padding.
             jg.S_Line(-1.23456789012345e-300, -9.87654321098765e-301, -9.87654321098765e300, -2.25e-299);
         },
         {"-1.23456789012345E-300 -9.87654321098765E-301 -9.87654321098765E300 -2.25E-299"}},
        {"point", [](TJGdata& jg) { jg.S_Ten(1.5, -2); }, {"pt 1.5 -2"}},
        {"mark", [](TJGdata& jg) { jg.S_Mark(1, 2, 0.5, 45, -7); }, {"pt 1 2 0.5 45 -7"}},
        {"mark code out of range and zero size", [](TJGdata& jg) { jg.S_Mark(1, 2, 1e-11, 0, 12); }, {"pt 1 2 1 0 -3"}},
        {"circle", [](TJGdata& jg) { jg.S_Circle(1, 2, 3); }, {"ci 1 2 3"}},
        {"circle of radius 5e-11", [](TJGdata& jg) { jg.S_Circle(0, 0, 5e-11); }, {}},
        {"circle of negative radius", [](TJGdata& jg) { jg.S_Circle(0, 0, -5); }, {}},
        {"circle with a NaN radius is written as it is", [&](TJGdata& jg) { jg.S_Circle(0, 0, nan); }, {"ci 0 0 NAN"}},
        {"arc", [](TJGdata& jg) { jg.S_Arc(0, 0, 5, 0, 1.5, -0.5, 0.25); }, {"ci 0 0 5 0 1.5 -0.5 0.25"}},
        {"flat arc", [](TJGdata& jg) { jg.S_Arc(0, 0, 5, 0, 1.5, 1e-10, 0); }, {}},
        {"arc without radius", [](TJGdata& jg) { jg.S_Arc(0, 0, 1e-10, 0, 1.5, 1, 0); }, {}},
    });
}

TEST(EntityCommands, TextsAndDimensions) {
    // A dimension writes msg, then its line, then its text as cs. A blank text is replaced by the
    // length, for example √(9+16) = 5, rounded to 1e-10 as in 0.2236067977. Lengths whose squares
    // overflow are still exact, as in 1E200·√2, and a length past the double range is written as
    // INF.
    ExpectRecords({
        {"kind 2 is cs", [](TJGdata& jg) { jg.S_Text(2, 1, 2, 1, 0, "abc"); }, {"cs 1 2 1 0 \"abc"}},
        {"kind 10 and -1 are ch",
         [](TJGdata& jg) {
             // Kinds outside 0..9, such as 10 and -1, fall back to the ch record word.
             jg.S_Text(10, 0, 0, 1, 0, "a");
             jg.S_Text(-1, 0, 0, 1, 0, "b");
         },
         {"ch 0 0 1 0 \"a", "ch 0 0 1 0 \"b"}},
        {"blanks around the text are kept",
         [](TJGdata& jg) { jg.S_Text(0, 0, 0, 0, 2e-10, " A "); },
         {"ch 0 0 0 2E-10 \" A "}},
        {"only ideographic spaces", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, "　　"); }, {}},
        {"zero direction", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1e-10, -1e-10, "a"); }, {}},
        {"dimension with its text",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, "10mm"); },
         {"msg", "0 0 10 0", "cs 5 1 1 0 \"10mm"}},
        {"blank dimension text is the length",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 0.6, 0.8, " \t"); },
         {"msg", "0 0 3 4", "cs 1 2 0.6 0.8 \"5"}},
        {"length rounded to 1e-10",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 0.1, 0.2, 0, 0, 1, 0, ""); },
         {"msg", "0 0 0.1 0.2", "cs 0 0 1 0 \"0.2236067977"}},
        {"squares overflow but the length does not",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 1e200, 1e200, 0, 1, 1, 0, ""); },
         {"msg", "0 0 1E200 1E200", "cs 0 1 1 0 \"1.4142135623731E200"}},
        {"length too large to round to 1e-10",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 3e300, -4e300, 0, 1, 1, 0, ""); },
         {"msg", "0 0 3E300 -4E300", "cs 0 1 1 0 \"5E300"}},
        {"length beyond the double range",
         [](TJGdata& jg) { jg.S_Dim(-1e308, 0, 1e308, 1e308, 0, 1, 1, 0, ""); },
         {"msg", "-1E308 0 1E308 1E308", "cs 0 1 1 0 \"INF"}},
        {"dimension line of no length", [](TJGdata& jg) { jg.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, "x"); }, {}},
        {"dimension text without direction", [](TJGdata& jg) { jg.S_Dim(0, 0, 1, 1, 0, 0, 0, 0, "x"); }, {}},
    });
}

TEST(EntityCommands, TextKindWords) {
    // Entry n of this array is the record word expected for text kind n, for kinds 0 to 9.
    const char* const words[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    for (int no = 0; no < 10; ++no) {
        TJGdata jg;
        jg.S_Text(no, 0, 0, 1, 0, "t");
        EXPECT_EQ(SentLines(jg), Lines{std::string(words[no]) + " 0 0 1 0 \"t"}) << no;
    }
}

TEST(EntityCommands, Solids) {
    ExpectRecords({
        {"segment solid", [](TJGdata& jg) { jg.S_Solid2(0, 0, 5, 5); }, {"sl 0 0 5 5"}},
        {"segment solid of no length", [](TJGdata& jg) { jg.S_Solid2(5, 5, 5, 5 + 5e-11); }, {}},
        {"triangle", [](TJGdata& jg) { jg.S_Solid3(0, 0, 10, 0, 0, 10); }, {"sl 0 0 10 0 0 10"}},
        {"triangle with corners 2 and 3 together", [](TJGdata& jg) { jg.S_Solid3(0, 0, 10, 0, 10, 0); }, {}},
        {"triangle with corners 1 and 3 together", [](TJGdata& jg) { jg.S_Solid3(0, 0, 10, 0, 0, 0); }, {}},
        {"circular solid",
         [](TJGdata& jg) { jg.S_SolidC(1, 2, 3, 0.5, 0.1, 0.2, 3.14, 5); },
         {"sc 1 2 3 0.5 0.1 0.2 3.14 5"}},
        {"circular solid forms",
         [](TJGdata& jg) {
             // Of these seven codes only -1, 0, 5 and 100 produce a record. -2, 1 and 99 produce
             // none.
             for (const int32_t cod : {-2, -1, 0, 1, 5, 99, 100}) jg.S_SolidC(0, 0, 1, 1, 0, 0, 1, cod);
         },
         {"sc 0 0 1 1 0 0 1 -1", "sc 0 0 1 1 0 0 1 0", "sc 0 0 1 1 0 0 1 5", "sc 0 0 1 1 0 0 1 100"}},
        {"circular solid without radius or flatness",
         [](TJGdata& jg) {
             // A zero radius, and a flatness just below zero, each produce no record.
             jg.S_SolidC(0, 0, 0, 1, 0, 0, 1, 0);
             jg.S_SolidC(0, 0, 1, -1e-10, 0, 0, 1, 0);
         },
         {}},
        {"se forms",
         [](TJGdata& jg) {
             // For se only the codes 0 and 100 produce a record. -1 and 5 produce none.
             for (const int32_t cod : {-1, 0, 5, 100}) jg.S_SolidD(0, 0, 1, 1, 0, 0, 1, cod);
         },
         {"se 0 0 1 1 0 0 1 0", "se 0 0 1 1 0 0 1 100"}},
        {"ring sector", [](TJGdata& jg) { jg.S_SolidO(0, 0, 10, 1, 0, 0, 6.28, 5); }, {"so 0 0 10 1 0 0 6.28 5"}},
        {"ring sector of equal width",
         [](TJGdata& jg) { jg.S_SolidG(0, 0, 10, 0.5, 0, 0, 1, 2); },
         {"sg 0 0 10 0.5 0 0 1 2"}},
        {"ring inner radius at the limits",
         [](TJGdata& jg) {
             // Of the five inner radii only 10 - 2e-10 is written, as 9.9999999998. Values at the
             // outer radius or within 1e-10 of it give nothing, and so do values at or below
             // 1e-10.
             for (const double ri : {10.0, 10 - 1e-10, 10 - 2e-10, 1e-10, 0.0}) {
                 jg.S_SolidO(0, 0, 10, 1, 0, 0, 1, ri);
                 jg.S_SolidG(0, 0, 10, 1, 0, 0, 1, ri);
             }
         },
         {"so 0 0 10 1 0 0 1 9.9999999998", "sg 0 0 10 1 0 0 1 9.9999999998"}},
        {"flat ring", [](TJGdata& jg) { jg.S_SolidO(0, 0, 10, 0, 0, 0, 1, 5); }, {}},
    });
}

TEST(EntityCommands, QuadrilateralWithCoincidingCornersIsReduced) {
    struct Case {
        const char* name;
        double p[8];
        Lines expected;
    };
    // The corners are a, b, c, d of the unit-ish square below; a repeated letter is a corner given twice.
    const Case cases[] = {
        {"abcd", {0, 0, 4, 0, 4, 3, 0, 3}, {"sl 0 0 4 0 4 3 0 3"}},
        {"aacd: second dropped", {0, 0, 0, 0, 4, 3, 0, 3}, {"sl 0 0 4 3 0 3"}},
        {"abad: folds back, nothing", {0, 0, 4, 0, 0, 0, 0, 3}, {}},
        {"abca: fourth dropped", {0, 0, 4, 0, 4, 3, 0, 0}, {"sl 0 0 4 0 4 3"}},
        {"abbd: third dropped", {0, 0, 4, 0, 4, 0, 0, 3}, {"sl 0 0 4 0 0 3"}},
        {"abcb: folds back, nothing", {0, 0, 4, 0, 4, 3, 4, 0}, {}},
        {"abcc: fourth dropped", {0, 0, 4, 0, 4, 3, 4, 3}, {"sl 0 0 4 0 4 3"}},
        {"corners apart by 2e-10 stay apart", {0, 0, 4, 0, 4, 3, 4, 3 + 2e-10}, {"sl 0 0 4 0 4 3 4 3.0000000002"}},
        {"aacc: reduced triangle still degenerate", {0, 0, 0, 0, 4, 3, 4, 3}, {}},
        {"aaad: first rule wins, triangle degenerate", {0, 0, 0, 0, 0, 0, 0, 3}, {}},
    };
    // Corners closer than 2e-10 count as one. A repeated corner is dropped and the rest are
    // written as a triangle. A quadrilateral that folds back onto an earlier corner gives nothing,
    // and so does a reduced triangle that still has two equal corners.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.S_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        EXPECT_EQ(SentLines(jg), c.expected);
    }
}

TEST(EntityCommands, Polylines) {
    ExpectRecords({
        {"direct block",
         [](TJGdata& jg) {
             // Between S_PLineStart and S_PLineEnd, each S_Line is written straight into a block
             // that opens with pl and closes with #.
             jg.S_PLineStart();
             jg.S_Line(0, 0, 1, 0);
             jg.S_PLineEnd();
         },
         {"pl", "0 0 1 0", "#"}},
        {"no collected segment", [](TJGdata& jg) { jg.S_PLine(); }, {}},
        {"one collected segment is a plain line",
         [](TJGdata& jg) {
             // A single collected segment is written as a plain line, with no block around it.
             jg.S_PLineSet(0, 0, 1, 0);
             jg.S_PLine();
         },
         {"0 0 1 0"}},
        {"zero-length segment dropped inside the block",
         [](TJGdata& jg) {
             // The zero-length segment is dropped, yet the block form is still used because two
             // segments were collected.
             jg.S_PLineSet(0, 0, 1, 0);
             jg.S_PLineSet(1, 0, 1, 0);
             jg.S_PLine();
         },
         {"pl", "0 0 1 0", "#"}},
        {"the collection stays until reset",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 1, 0);
             jg.S_PLineSet(1, 0, 1, 1);
             // S_PLine does not clear the collection, so a second call writes the same block
             // again. After S_PLineReset, S_PLine writes nothing.
             jg.S_PLine();
             jg.S_PLine();
             jg.S_PLineReset();
             jg.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
    });
}

TEST(EntityCommands, RecordsLeaveTheAttributeStateAlone) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Col(3, 0);
    jg.S_Line(0, 0, 1, 1);
    jg.S_SolidC(0, 0, 1, 1, 0, 0, 1, 100);
    // The entity records in between leave the remembered colour alone, so this S_Col(3, 0) is a
    // repeat and S_SCol(3) is written as a change to colour 10.
    jg.S_Col(3, 0);
    jg.S_SCol(3);
    EXPECT_EQ(SentLines(jg), (Lines{"lc3", "0 0 1 1", "sc 0 0 1 1 0 0 1 100", "lc10 3"}));
}

}  // namespace
}  // namespace hatsol::jww
