// The list of hatch patterns that the dialog and the command line offer: the built-in ones first, then those of the
// pattern files, and the lookup of a pattern by its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/run/pattern_file.h"

namespace hatsol::app {

enum class PatternKind {
    OneLine,      // 1線: continuous lines at the spacing
    TwoLines,     // 2線: groups of two lines
    ThreeLines,   // 3線: groups of three lines
    RunningBond,  // 馬目地: courses whose head joints fall halfway between those of the next course
    StackBond,    // 芋目地: courses whose head joints line up
    File,         // a pattern read from a pattern file
};

struct LibraryPattern {
    PatternKind kind = PatternKind::File;
    std::string alias;  // an ASCII name that also finds the pattern ("brick", "stack"); empty for none
    // The name always. A file pattern also has its description, families, file and line; a built-in pattern has no
    // file, and its families come from the dialog's values (RunningBondFamilies, StackBondFamilies).
    PatternDefinition definition;

    bool operator==(const LibraryPattern&) const = default;
};

struct PatternLibrary {
    // In the order of the list: 1線, 2線, 3線, 馬目地, 芋目地, then the file patterns. No two of them have a name (or
    // alias) that PatternNamesMatch.
    std::vector<LibraryPattern> patterns;
    // File by file in the order they were read, each file's in line order.
    std::vector<PatternProblem> problems;

    bool operator==(const PatternLibrary&) const = default;
};

// The five built-in patterns in the order of the list.
std::vector<LibraryPattern> BuiltInPatterns();

// The built-in patterns, then the well-formed patterns of each file in the order given, each file's in file order.
// A name found twice means its first pattern, a left-out one included (fixing that one is what the user wants to
// happen, rather than another pattern of the name appearing): each later pattern of the name is not in the list and
// has a NameTaken problem. The files' own problems are kept.
PatternLibrary BuildPatternLibrary(const std::vector<PatternFileContent>& files);

// Reads every file of folder whose name ends in ".pat" (ASCII case ignored), in the byte order of the names, then
// each of extraFiles in the order given, and builds the library from them. An empty folder reads no folder; one that
// cannot be listed gives a FolderUnreadable problem first. A file that cannot be read is a problem of that file. An
// extra file that names a file already read (the same place, however written) is not read again.
PatternLibrary LoadPatternLibrary(const std::string& folder, const std::vector<std::string>& extraFiles);

enum class PatternLookupOutcome {
    Found,    // pattern holds it
    LeftOut,  // the first pattern of that name was left out; problem says where and why
    Missing,  // no pattern has that name
};

struct PatternLookup {
    PatternLookupOutcome outcome = PatternLookupOutcome::Missing;
    LibraryPattern pattern;  // Found only
    PatternProblem problem;  // LeftOut only
};

// The pattern whose name or alias matches name (PatternNamesMatch).
PatternLookup FindPattern(const PatternLibrary& library, std::string_view name);

// 馬目地 at scale 1 for the course height H and the unit length W (the length of one brick or block along the
// course): the bed joints "0, 0, 0, 0, H" and the head joints "90, 0, 0, H, W/2, H, -H", each spanning one course
// and shifted by W/2 from one course to the next.
std::vector<PatternFamily> RunningBondFamilies(double courseHeight, double unitLength);

// 芋目地 at scale 1: the bed joints "0, 0, 0, 0, H" and continuous head joints "90, 0, 0, 0, W".
std::vector<PatternFamily> StackBondFamilies(double courseHeight, double unitLength);

}  // namespace hatsol::app
