/*
 * Checks how a pattern library is put together and searched. The built-in patterns come first,
 * then the folder's ".pat" files in byte order of their names, then the extra files in the order
 * given. A pattern whose name repeats an earlier one, ignoring case, is left out and recorded as a
 * problem; zero spacing and unreadable files or folders are problems too. The helpers flatten the
 * library into strings so that order and content are compared in one step. Further tests cover
 * lookup by name, the families generated for the bonds, and the shipped library read as UTF-8 with
 * LF and as CP932 with CR LF.
 */
#include "app/run/pattern_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/temp_folder.h"
#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::app {
namespace {

// Names come out in library order, so each expectation pins the order as well as the contents.
std::vector<std::string> Names(const PatternLibrary& library) {
    std::vector<std::string> names;
    for (const LibraryPattern& p : library.patterns) names.push_back(p.definition.name);
    return names;
}

// A problem as "file-name:line pattern reason-text".
std::vector<std::string> Problems(const PatternLibrary& library, const testing::TempFolder& folder) {
    std::vector<std::string> problems;
    for (const PatternProblem& q : library.problems) {
        std::string file = q.file;
        // Stripping the temp folder prefix keeps the expected strings independent of where the
        // folder was made; paths outside it keep their full form.
        const std::string prefix = folder.Path().string() + "/";
        if (file.starts_with(prefix)) file.erase(0, prefix.size());
        // A problem with no pattern name, as for an unreadable file or folder, leaves two spaces
        // between the line number and the reason, as the test for unreadable files expects.
        problems.push_back(file + ":" + std::to_string(q.line) + " " + q.pattern + " " +
                           std::string(ProblemTextEnglish(q.reason)));
    }
    return problems;
}

class PatternLibraryFolder : public ::testing::Test {
protected:
    // alpha.pat and Zeta.pat each hold a name that collides with an earlier pattern, and alpha.pat
    // holds one with zero spacing. notes.txt lacks the ".pat" suffix, and extra.pat.in is read
    // only because its path is passed as an extra file.
    PatternLibraryFolder() {
        // "Zeta.pat" comes before "alpha.pat" in byte order, though not in the order of a dictionary.
        temp.Write("alpha.pat",
                   "*A1\n0,0,0,0,1\n"
                   "*SHARED, taken by Zeta.pat\n0,0,0,0,2\n"
                   "*Bad\n0,0,0,0,0\n"
                   "*A2\n0,0,0,0,3\n");
        temp.Write("Zeta.pat",
                   "*Z1\n0,0,0,0,4\n"
                   "*Shared\n0,0,0,0,5\n"
                   "*brick, taken by the built-in 馬目地\n0,0,0,0,6\n");
        temp.Write("notes.txt", "*NotAPatternFile\n0,0,0,0,7\n");
        // Write returns the full path, which is kept so the tests can pass it as an extra file and
        // compare it with a definition's file.
        extra = temp.Write("extra.pat.in",
                           "*X1\n0,0,0,0,8\n"
                           "*bad, taken by the faulty one of alpha.pat\n0,0,0,0,9\n"
                           "*芋目地\n0,0,0,0,10\n");
    }

    testing::TempFolder temp;
    std::string extra;
};

TEST_F(PatternLibraryFolder, ListsBuiltInsThenFolderFilesInByteOrderThenExtraFiles) {
    // The folder's own file given again is not read twice.
    const PatternLibrary library = LoadPatternLibrary(temp.Path().string(), {extra, temp.File("./alpha.pat")});
    EXPECT_EQ(Names(library),
              (std::vector<std::string>{"1線", "2線", "3線", "馬目地", "芋目地", "Z1", "Shared", "A1", "A2", "X1"}));
    EXPECT_EQ(Problems(library, temp),
              (std::vector<std::string>{
                  "Zeta.pat:5 brick an earlier pattern has this name, so this one is not used",
                  "alpha.pat:3 SHARED an earlier pattern has this name, so this one is not used",
                  "alpha.pat:6 Bad the spacing of the lines (the fifth number) is 0",
                  "extra.pat.in:3 bad an earlier pattern has this name, so this one is not used",
                  "extra.pat.in:5 芋目地 an earlier pattern has this name, so this one is not used",
              }));
    const LibraryPattern& shared = library.patterns[6];
    EXPECT_EQ(shared.kind, PatternKind::File);
    EXPECT_EQ(shared.definition.file, temp.File("Zeta.pat"));
    EXPECT_EQ(shared.definition.line, 3u);
    EXPECT_EQ(shared.definition.families, (std::vector<PatternFamily>{{0, 0, 0, 0, 5, {}}}));
    EXPECT_EQ(library.patterns[9].definition.file, extra);
}

// Lookup ignores case, and a built-in also answers to a second name ("BRICK", "Stack") besides its
// own. A name held only by a left-out pattern gives LeftOut with the problem's line (6, the data
// line), not Missing.
TEST_F(PatternLibraryFolder, FindsTheFirstPatternOfANameWithoutRegardToCase) {
    const PatternLibrary library = LoadPatternLibrary(temp.Path().string(), {extra});
    struct Lookup {
        const char* name;
        PatternLookupOutcome outcome;
        PatternKind kind;
        std::uint64_t line;  // of the pattern found, or of the problem that left it out
    };
    const Lookup kLookups[] = {
        {"shared", PatternLookupOutcome::Found, PatternKind::File, 3},
        {"x1", PatternLookupOutcome::Found, PatternKind::File, 1},
        {"馬目地", PatternLookupOutcome::Found, PatternKind::RunningBond, 0},
        {"BRICK", PatternLookupOutcome::Found, PatternKind::RunningBond, 0},
        {"Stack", PatternLookupOutcome::Found, PatternKind::StackBond, 0},
        {"芋目地", PatternLookupOutcome::Found, PatternKind::StackBond, 0},
        {"2線", PatternLookupOutcome::Found, PatternKind::TwoLines, 0},
        {"BAD", PatternLookupOutcome::LeftOut, PatternKind::File, 6},
        {"NotAPatternFile", PatternLookupOutcome::Missing, PatternKind::File, 0},
        {"", PatternLookupOutcome::Missing, PatternKind::File, 0},
    };
    for (const Lookup& l : kLookups) {
        SCOPED_TRACE(l.name);
        // For Missing and LeftOut the pattern's kind is still compared, and it is expected to be
        // File.
        const PatternLookup found = FindPattern(library, l.name);
        EXPECT_EQ(found.outcome, l.outcome);
        EXPECT_EQ(found.pattern.kind, l.kind);
        const bool leftOut = l.outcome == PatternLookupOutcome::LeftOut;
        EXPECT_EQ(leftOut ? found.problem.line : found.pattern.definition.line, l.line);
        if (leftOut) {
            EXPECT_EQ(found.problem.reason, PatternProblemReason::ZeroSpacing);
        }
    }
}

TEST(PatternLibrary, FilesThatCannotBeReadAreTheirOwnProblems) {
    const testing::TempFolder temp;
    const std::string good = temp.Write("good.pat", "*G\n0,0,0,0,1\n");
    const PatternLibrary library = LoadPatternLibrary(temp.File("no-folder"), {temp.File("missing.pat"), good});
    EXPECT_EQ(Names(library), (std::vector<std::string>{"1線", "2線", "3線", "馬目地", "芋目地", "G"}));
    EXPECT_EQ(Problems(library, temp), (std::vector<std::string>{"no-folder:0  the folder cannot be read",
                                                                 "missing.pat:0  the file cannot be read"}));
    // An empty folder path with no extras gives exactly the built-ins, with no "cannot be read"
    // problem for the folder.
    EXPECT_EQ(LoadPatternLibrary("", {}), BuildPatternLibrary({}));
    EXPECT_EQ(Names(BuildPatternLibrary({})), (std::vector<std::string>{"1線", "2線", "3線", "馬目地", "芋目地"}));
}

// The fields are listed in PatternFamily's order. For RunningBondFamilies(3, 5), the first family
// is spacing 3 at 0°. The second is at 90° with offset 3, spacing 5/2 = 2.5 and dashes {3, -3}.
// StackBondFamilies(3, 5) gives spacing 3 at 0°, then spacing 5 at 90° with no dashes.
TEST(PatternLibrary, BondsAreTheirFamiliesAtScaleOne) {
    EXPECT_EQ(RunningBondFamilies(3, 5),
              (std::vector<PatternFamily>{{0, 0, 0, 0, 3, {}}, {90, 0, 0, 3, 2.5, {3, -3}}}));
    EXPECT_EQ(StackBondFamilies(3, 5), (std::vector<PatternFamily>{{0, 0, 0, 0, 3, {}}, {90, 0, 0, 0, 5, {}}}));
    // W/2 is exact whatever W is, and -H is H with its sign turned.
    EXPECT_EQ(RunningBondFamilies(0.1, 0.3)[1], (PatternFamily{90, 0, 0, 0.1, 0.15, {0.1, -0.1}}));
    // The first family depends only on the first argument, and both bonds build it the same way.
    EXPECT_EQ(RunningBondFamilies(2, 2)[0], StackBondFamilies(2, 7)[0]);
}

// The library shipped beside the program reads without a problem as it is kept (UTF-8, LF) and as the package holds it
// (CP932, CR LF), and its bonds are the built-in ones at the sizes its comments give.
TEST(PatternLibrary, ShippedLibraryReadsWithoutProblems) {
    // HATSOL_SOURCE_DIR is a macro holding the source tree's path, so the test reads the file that
    // is checked in.
    const std::string path = std::string(HATSOL_SOURCE_DIR) + "/packaging/hatsol.pat";
    const PatternFileContent content = ReadPatternFile(path);
    EXPECT_EQ(content.problems, std::vector<PatternProblem>{});
    std::vector<std::string> names;
    for (const PatternDefinition& p : content.patterns) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"HATCH45", "CROSS45", "STEEL45", "DASH45", "CHAIN45", "GRID", "BLOCK",
                                               "BRICK-STRETCHER", "BRICK-ENGLISH"}));
    // Built alone into a library, the file's names must not clash with the built-ins or with each
    // other.
    EXPECT_EQ(BuildPatternLibrary({content}).problems, std::vector<PatternProblem>{}) << "a name is taken";

    // Rejoining the lines with CR LF and encoding them as Ansi rebuilds the packaged form of the
    // file.
    std::string packaged;
    for (const std::string& line : util::SplitLines(util::ReadFileBytes(path).value_or(""))) {
        packaged += line;
        packaged += "\r\n";
    }
    packaged = util::EncodeText(packaged, util::TextEncoding::Ansi);
    // If the encoded bytes were still valid UTF-8, the comparison below would not test the CP932
    // path.
    ASSERT_FALSE(util::IsValidUtf8(packaged)) << "the CP932 form holds Japanese text";
    // Parsing the packaged bytes under the same path must give the same names, families and line
    // numbers as reading the UTF-8 file.
    EXPECT_EQ(ParsePatternFile(packaged, path), content);

    ASSERT_EQ(content.patterns.size(), 9u);
    // Index 6 is "BLOCK" and 7 is "BRICK-STRETCHER" in the names listed above.
    EXPECT_EQ(content.patterns[6].families, StackBondFamilies(2, 4));
    EXPECT_EQ(content.patterns[7].families, RunningBondFamilies(0.7, 2.2));
}

}  // namespace
}  // namespace hatsol::app
