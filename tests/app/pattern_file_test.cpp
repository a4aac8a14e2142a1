#include "app/run/pattern_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/temp_folder.h"
#include "util/code_page.h"

namespace hatsol::app {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Joins texts one after the other. (gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release
// builds.)
template <typename... Parts>
std::string Cat(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

// Indexed by the integer value of PatternProblemReason, so the names must keep the enum's order.
// The last, NameTaken, also bounds the loop over every reason in ProblemMessagesInBothLanguages.
constexpr const char* kReasonNames[] = {
    "EmptyName",      "NoFamily",         "TooFewNumbers",    "MalformedNumber", "NumberOutOfRange", "ZeroSpacing",
    "TooManyDashes",  "OnlyDots",         "TooManyFamilies",  "LineTooLong",     "NulCharacter",     "FileTooLarge",
    "FileUnreadable", "FolderUnreadable", "FamilyBeforeName", "NameTaken",
};

// The content in one line per pattern and per problem: "NAME(description)@line: family; family" with each family
// in its shortest form, and "!line NAME Reason".
std::string Summary(const PatternFileContent& content) {
    std::string text;
    for (const PatternDefinition& p : content.patterns) {
        EXPECT_EQ(p.file, "t.pat");
        text += Cat(p.name, "(", p.description, ")@", std::to_string(p.line), ":");
        for (std::size_t i = 0; i < p.families.size(); ++i)
            text += Cat(i == 0 ? " " : "; ", FamilyLineText(p.families[i]));
        text += "\n";
    }
    for (const PatternProblem& q : content.problems) {
        EXPECT_EQ(q.file, "t.pat");
        // A problem with no pattern name shows two blanks, as in "!1  EmptyName".
        text += Cat("!", std::to_string(q.line), " ", q.pattern, " ", kReasonNames[static_cast<int>(q.reason)], "\n");
    }
    return text;
}

// A count of zero or less gives the empty string.
std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Five numbers, then one "1" for each dash: DashLine(2) is "0,0,0,0,1,1,1\n". The cases read 32
// dashes and refuse 33.
std::string DashLine(int dashes) { return Cat("0,0,0,0,1", Repeat(",1", dashes), "\n"); }

struct Case {
    const char* name;
    std::string bytes;
    std::string summary;
};

// Every good form, every malformation and what the rest of the file keeps.
const Case kCases[] = {
    {"Plain", "*A, one\n0, 0,0, 0,1\n", "A(one)@1: 0, 0, 0, 0, 1\n"},
    {"BlanksAndTabsAroundFields", "*A\n 45 ,\t0 , 0,0 , 3.175 \t\n", "A()@1: 45, 0, 0, 0, 3.175\n"},
    {"SignsPointsAndDashes", "*A\n+90, -1.5, .5, 5., 1e-1, 1, -0.5, 0, -0\n",
     "A()@1: 90, -1.5, 0.5, 5, 0.1, 1, -0.5, 0, -0\n"},
    {"ExponentForms", "*A\n1E2, 1e+2, -2.5E-3, 0e0, 1\n", "A()@1: 100, 100, -0.0025, 0, 1\n"},
    {"CommentsAndBlankLines", "; a library\n\n*A ; note\n  ; inside\n\t\n0,0,0,0,1 ; joints\n\n",
     "A()@3: 0, 0, 0, 0, 1\n"},
    {"CrLf", "*A\r\n0,0,0,0,1\r\n*B\r\n90,0,0,0,2\r\n", "A()@1: 0, 0, 0, 0, 1\nB()@3: 90, 0, 0, 0, 2\n"},
    {"LoneCrAndNoFinalBreak", "*A\r0,0,0,0,1\r*B\n0,0,0,0,2", "A()@1: 0, 0, 0, 0, 1\nB()@3: 0, 0, 0, 0, 2\n"},
    {"NameWithBlanksAndJapanese", "*  レンガ 長手 ,  説明, 二つ目  \n0,0,0,0,1\n",
     "レンガ 長手(説明, 二つ目)@1: 0, 0, 0, 0, 1\n"},
    {"FullWidthBlanksTrimmed", "*　タイル　,　目地\n0,0,0,0,1\n", "タイル(目地)@1: 0, 0, 0, 0, 1\n"},
    {"BlanksBeforeTheStar", "  *A\n0,0,0,0,1\n", "A()@1: 0, 0, 0, 0, 1\n"},
    {"CommentEndsTheStarLine", "*A;B, not a description\n0,0,0,0,1\n", "A()@1: 0, 0, 0, 0, 1\n"},
    {"SameNameTwiceIsReadTwice", "*A\n0,0,0,0,1\n*a\n0,0,0,0,2\n", "A()@1: 0, 0, 0, 0, 1\na()@3: 0, 0, 0, 0, 2\n"},
    {"ThirtyTwoDashes", Cat("*A\n", DashLine(32)), Cat("A()@1: 0, 0, 0, 0, 1", Repeat(", 1", 32), "\n")},
    {"SixtyFourFamilies", Cat("*A\n", Repeat("0,0,0,0,1\n", 64)),
     Cat("A()@1: 0, 0, 0, 0, 1", Repeat("; 0, 0, 0, 0, 1", 63), "\n")},
    {"LineOfExactlyTheLimit", Cat("*A\n0,0,0,0,1", std::string(kMaxPatternLineBytes - 9, ' '), "\n"),
     "A()@1: 0, 0, 0, 0, 1\n"},
    {"EmptyFile", "", ""},

    {"TooFewNumbers", "*A\n0,0,0,1\n", "!2 A TooFewNumbers\n"},
    {"EmptyField", "*A\n0,,0,0,1\n", "!2 A MalformedNumber\n"},
    {"TrailingComma", "*A\n0,0,0,0,1,\n", "!2 A MalformedNumber\n"},
    {"Inf", "*A\n0,0,0,0,inf\n", "!2 A MalformedNumber\n"},
    {"Nan", "*A\nnan,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"Hexadecimal", "*A\n0x1,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"ExponentWithoutDigits", "*A\n1e,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"PointAlone", "*A\n.,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"ExponentAlone", "*A\ne5,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"BlankInsideANumber", "*A\n1 2,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"TwoSigns", "*A\n+-1,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"FullWidthDigit", "*A\n１,0,0,0,1\n", "!2 A MalformedNumber\n"},
    {"Text", "*A\nbrick\n", "!2 A MalformedNumber\n"},
    {"Overflow", "*A\n0,0,0,0,1e309\n", "!2 A NumberOutOfRange\n"},
    {"Underflow", "*A\n0,0,0,0,1e-400\n", "!2 A NumberOutOfRange\n"},
    {"ZeroSpacing", "*A\n0,0,0,1,0\n", "!2 A ZeroSpacing\n"},
    {"MinusZeroSpacing", "*A\n0,0,0,1,-0.0\n", "!2 A ZeroSpacing\n"},
    {"ThirtyThreeDashes", Cat("*A\n", DashLine(33)), "!2 A TooManyDashes\n"},
    {"OnlyDots", "*A\n0,0,0,0,1,0,-0,0\n", "!2 A OnlyDots\n"},
    {"SixtyFiveFamilies", Cat("*A\n", Repeat("0,0,0,0,1\n", 65)), "!66 A TooManyFamilies\n"},
    {"LineOverTheLimit", Cat("*A\n0,0,0,0,1", std::string(kMaxPatternLineBytes - 8, ' '), "\n"), "!2 A LineTooLong\n"},
    {"LongCommentLine", Cat("*A\n0,0,0,0,1\n;", std::string(kMaxPatternLineBytes, '-'), "\n"), "!3 A LineTooLong\n"},
    {"NulInAFamilyLine", "*A\n0,0,0,0,1\0\n"s, "!2 A NulCharacter\n"},
    {"NulInAComment", "*A\n0,0,0,0,1 ;\0\n"s, "!2 A NulCharacter\n"},
    {"NulInTheStarLineHidesTheName", "*A\0\n0,0,0,0,1\n*B\n0,0,0,0,1\n"s, "B()@3: 0, 0, 0, 0, 1\n!1  NulCharacter\n"},
    {"EmptyName", "*\n0,0,0,0,1\n", "!1  EmptyName\n"},
    {"EmptyNameWithDescription", "* , bricks\n0,0,0,0,1\n", "!1  EmptyName\n"},
    {"NoFamily", "*A, nothing\n; only a comment\n*B\n0,0,0,0,1\n", "B()@3: 0, 0, 0, 0, 1\n!1 A NoFamily\n"},
    {"NoFamilyAtTheEnd", "*A\n0,0,0,0,1\n*B\n", "A()@1: 0, 0, 0, 0, 1\n!3 B NoFamily\n"},
    {"OnlyTheFirstFaultIsNamed", "*A\n0,0,0,0,1\nbad\n0,0\n*B\n0,0,0,0,2\n",
     "B()@5: 0, 0, 0, 0, 2\n!3 A MalformedNumber\n"},
    {"FamiliesOfAnEmptyNameAreNotTheNextPatterns", "*A\n0,0,0,0,1\n*\n0,0,0,0,2\n*C\n0,0,0,0,3\n",
     "A()@1: 0, 0, 0, 0, 1\nC()@5: 0, 0, 0, 0, 3\n!3  EmptyName\n"},
    {"FamilyLinesBeforeTheFirstName", "0,0,0,0,1\nnot a family\n\n*A\n0,0,0,0,1\n",
     "A()@4: 0, 0, 0, 0, 1\n!1  FamilyBeforeName\n"},
    {"Utf16WithoutMarkIsNoText", "*\0A\0\n\0"s, "!1  NulCharacter\n"},
};

// Each case's whole summary must match, so a case fails on a stray pattern or problem as well as
// on a wrong number.
TEST(PatternFile, ReadsEveryGoodAndMalformedLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Summary(ParsePatternFile(c.bytes, "t.pat")), c.summary);
    }
}

// The encodings a pattern file comes in: the name is read the same from each.
TEST(PatternFile, ReadsEachEncoding) {
    const std::string text = "; レンガの目地\r\n*レンガ, 長手積み\r\n0, 0,0, 0,1\r\n";
    const std::string expected = "レンガ(長手積み)@2: 0, 0, 0, 0, 1\n";
    struct Encoded {
        const char* name;
        std::string bytes;
    };
    // Each form holds the same text. The UTF-16 ones are the encoded text behind their byte-order
    // mark.
    const Encoded kEncoded[] = {
        {"Utf8WithoutMark", text},
        {"Utf8WithMark", Cat("\xEF\xBB\xBF", text)},
        {"Utf16LEWithMark", Cat("\xFF\xFE", util::EncodeText(text, util::TextEncoding::Utf16LE))},
        {"Utf16BEWithMark", Cat("\xFE\xFF", util::EncodeText(text, util::TextEncoding::Utf16BE))},
        // レンガ, 長手積み and the comment in CP932 bytes, which are not valid UTF-8.
        {"Cp932",
         "; \x83\x8C\x83\x93\x83\x4B\x82\xCC\x96\xDA\x92\x6E\r\n*\x83\x8C\x83\x93\x83\x4B, "
         "\x92\xB7\x8E\xE8\x90\xCF\x82\xDD\r\n0, 0,0, 0,1\r\n"},
    };
    for (const Encoded& e : kEncoded) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Summary(ParsePatternFile(e.bytes, "t.pat")), expected);
    }
}

// The numbers are the correctly rounded doubles of what is written, also where a short cut would round twice.
TEST(PatternFile, ReadsNumbersCorrectlyRounded) {
    // This is 1 + 2^-53 written out exactly, halfway between 1 and the next double. Read alone it
    // ties to the even 1; with a 1 appended it lies above halfway and rounds up.
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    const PatternFileContent content = ParsePatternFile(
        Cat("*A\n3.175, 9007199254740993, ", halfway, ", ", halfway, "1, 0.1, 2.2250738585072011e-308, -4.9e-324\n"),
        "t.pat");
    ASSERT_EQ(content.patterns.size(), 1u);
    // 2^53 + 1 ties between 2^53 and 2^53 + 2 and goes to the even 2^53. The first five numbers
    // fill the family's fixed fields, and the last two fill its list.
    const PatternFamily expected{
        3.175, 9007199254740992.0, 1.0, std::nextafter(1.0, 2.0), 0.1, {2.2250738585072011e-308, -4.9e-324}};
    EXPECT_EQ(content.patterns[0].families, std::vector<PatternFamily>{expected});
}

TEST(PatternFile, FamilyLineTextReadsBackAsTheSameNumbers) {
    // Numbers whose shortest text is awkward: a repeating fraction, minus zero, a tiny power of
    // ten, the smallest subnormal, the largest double, and a list holding -1e21, which is written
    // with an exponent.
    const PatternFamily family{1.0 / 3.0, -0.0, 1e-300, 5e-324, std::numeric_limits<double>::max(), {0.1, -1e21, 0.0}};
    EXPECT_EQ(FamilyLineText(family),
              "0.3333333333333333, -0, 1e-300, 5e-324, 1.7976931348623157e+308, 0.1, -1e+21, 0");
    const PatternFileContent back = ParsePatternFile(Cat("*A\n", FamilyLineText(family)), "t.pat");
    ASSERT_EQ(back.patterns.size(), 1u);
    ASSERT_EQ(back.patterns[0].families.size(), 1u);
    EXPECT_EQ(back.patterns[0].families[0], family);
    // EXPECT_EQ cannot tell -0 from 0, so the sign of the second field, originX, is checked
    // separately.
    EXPECT_TRUE(std::signbit(back.patterns[0].families[0].originX));
}

TEST(PatternFile, FileOverTheLimitGivesNoPattern) {
    std::string bytes = "*A\n0,0,0,0,1\n";
    // A file of exactly kMaxPatternFileBytes bytes, padded with line breaks, is still read.
    bytes.resize(kMaxPatternFileBytes, '\n');
    EXPECT_EQ(Summary(ParsePatternFile(bytes, "t.pat")), "A()@1: 0, 0, 0, 0, 1\n");
    bytes.push_back('\n');
    EXPECT_EQ(Summary(ParsePatternFile(bytes, "t.pat")), "!0  FileTooLarge\n");
}

TEST(PatternFile, ReadsFilesAndNamesThoseItCannotRead) {
    const testing::TempFolder folder;
    const std::string good = folder.Write("good.pat", "*A\n0,0,0,0,1\n");
    const PatternFileContent content = ReadPatternFile(good);
    // Reading from disk must give just what parsing the same bytes under the returned path gives.
    EXPECT_EQ(content, ParsePatternFile("*A\n0,0,0,0,1\n", good));
    EXPECT_EQ(content.patterns.at(0).file, good);

    const std::string large = folder.Write("large.pat", std::string(kMaxPatternFileBytes + 1, '\n'));
    const std::string missing = folder.File("missing.pat");
    const std::string folderPath = folder.Path().string();
    const PatternProblem kExpected[] = {{large, 0, "", PatternProblemReason::FileTooLarge},
                                        {missing, 0, "", PatternProblemReason::FileUnreadable},
                                        {folderPath, 0, "", PatternProblemReason::FileUnreadable}};
    for (const PatternProblem& expected : kExpected) {
        SCOPED_TRACE(expected.file);
        EXPECT_EQ(ReadPatternFile(expected.file), (PatternFileContent{{}, {expected}}));
    }
}

TEST(PatternFile, NamesMatchWithoutRegardToAsciiCase) {
    struct Match {
        std::string_view first;
        std::string_view second;
        bool same;
    };
    // Only ASCII letters fold: full-width letters and É/é stay distinct. "[" and "{" differ by the
    // same bit as a letter's two cases, but they are not letters and do not match. A trailing
    // blank counts.
    constexpr Match kMatches[] = {
        {"brick", "BRICK", true},
        {"Steel-45", "sTEEL-45", true},
        {"レンガ", "レンガ", true},
        {"", "", true},
        {"brick", "brick ", false},
        {"brick", "bric", false},
        {"ＢＲＩＣＫ", "ｂｒｉｃｋ", false},
        {"É", "é", false},
        {"[", "{", false},
    };
    for (const Match& m : kMatches) {
        SCOPED_TRACE(Cat(m.first, " / ", m.second));
        EXPECT_EQ(PatternNamesMatch(m.first, m.second), m.same);
    }
}

TEST(PatternFile, ProblemMessagesInBothLanguages) {
    const PatternProblem inPattern{"hatsol.pat", 12, "BRICK", PatternProblemReason::OnlyDots};
    EXPECT_EQ(PatternProblemMessage(inPattern, MessageLanguage::English),
              "hatsol.pat:12: pattern \"BRICK\": every dash length is 0");
    EXPECT_EQ(PatternProblemMessage(inPattern, MessageLanguage::Japanese),
              "hatsol.pat 12行目 パターン「BRICK」：破線の長さがすべて0です");
    const PatternProblem wholeFile{"x.pat", 0, "", PatternProblemReason::FileUnreadable};
    EXPECT_EQ(PatternProblemMessage(wholeFile, MessageLanguage::English), "x.pat: the file cannot be read");
    EXPECT_EQ(PatternProblemMessage(wholeFile, MessageLanguage::Japanese), "x.pat：ファイルを読み込めません");

    // Walks every reason from 0 to NameTaken. Each has text in both languages, and all but
    // FamilyBeforeName and NameTaken leave their pattern out.
    for (int r = 0; r <= static_cast<int>(PatternProblemReason::NameTaken); ++r) {
        const auto reason = static_cast<PatternProblemReason>(r);
        SCOPED_TRACE(kReasonNames[r]);
        EXPECT_FALSE(ProblemTextJapanese(reason).empty());
        EXPECT_FALSE(ProblemTextEnglish(reason).empty());
        const bool warning =
            reason == PatternProblemReason::FamilyBeforeName || reason == PatternProblemReason::NameTaken;
        EXPECT_EQ(LeavesPatternsOut(reason), !warning);
    }
}

}  // namespace
}  // namespace hatsol::app
