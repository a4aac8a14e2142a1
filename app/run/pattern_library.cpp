/*
 * Builds the list of hatch patterns, the built-in ones first and then each file's well-formed
 * patterns, and answers lookups by name or alias. AddFile appends to the library's two shared
 * vectors, patterns and problems, so the order in which files are added decides which pattern
 * keeps a name that appears more than once. LoadPatternLibrary gathers the paths, reads each file,
 * builds the library and puts any folder problem first. FindPattern searches the listed patterns
 * before the left-out ones.
 */
#include "app/run/pattern_library.h"

#include <algorithm>
#include <optional>

#include "util/file_ops.h"

namespace hatsol::app {

namespace {

constexpr std::string_view kPatternFileEnding = ".pat";

// The alias is compared only when one is set.
bool HasName(const LibraryPattern& pattern, std::string_view name) {
    return PatternNamesMatch(pattern.definition.name, name) ||
           (!pattern.alias.empty() && PatternNamesMatch(pattern.alias, name));
}

// A problem that left a named pattern out; its name still belongs to it.
bool LeftOutNamed(const PatternProblem& problem, std::string_view name) {
    return LeavesPatternsOut(problem.reason) && !problem.pattern.empty() && PatternNamesMatch(problem.pattern, name);
}

const LibraryPattern* FindListed(const PatternLibrary& library, std::string_view name) {
    const auto found = std::find_if(library.patterns.begin(), library.patterns.end(),
                                    [name](const LibraryPattern& p) { return HasName(p, name); });
    return found == library.patterns.end() ? nullptr : &*found;
}

const PatternProblem* FindLeftOut(const std::vector<PatternProblem>& problems, std::string_view name) {
    const auto found = std::find_if(problems.begin(), problems.end(),
                                    [name](const PatternProblem& q) { return LeftOutNamed(q, name); });
    return found == problems.end() ? nullptr : &*found;
}

// Adds one file's patterns and problems in line order. A pattern of a name already taken, by a pattern listed or
// left out before it, gets a NameTaken problem instead of a place in the list. A left-out pattern's problem lies on
// one of its own lines, after its "*" line and before the next pattern's, so the line numbers give the file order of
// listed and left-out patterns alike.
void AddFile(PatternLibrary& library, const PatternFileContent& file) {
    // This file's problems are held apart until the end, so FindLeftOut over them also catches a
    // name left out earlier in this same file.
    std::vector<PatternProblem> problems;
    std::size_t nextProblem = 0;
    const auto takeProblemsBefore = [&](std::uint64_t line) {
        while (nextProblem < file.problems.size() && file.problems[nextProblem].line < line) {
            problems.push_back(file.problems[nextProblem++]);
        }
    };
    for (const PatternDefinition& definition : file.patterns) {
        takeProblemsBefore(definition.line);
        const std::string& name = definition.name;
        // Built-in names and aliases are listed too, so a file pattern named like one of them is
        // refused here.
        if (FindListed(library, name) || FindLeftOut(library.problems, name) || FindLeftOut(problems, name)) {
            problems.push_back({definition.file, definition.line, name, PatternProblemReason::NameTaken});
        } else {
            library.patterns.push_back({PatternKind::File, "", definition});
        }
    }
    // Problems after the last pattern's line follow it, keeping line order.
    problems.insert(problems.end(), file.problems.begin() + static_cast<std::ptrdiff_t>(nextProblem),
                    file.problems.end());
    library.problems.insert(library.problems.end(), problems.begin(), problems.end());
}

// Only the name is filled in; a built-in has no file, line or families of its own.
LibraryPattern BuiltIn(PatternKind kind, std::string name, std::string alias = "") {
    LibraryPattern pattern{kind, std::move(alias), {}};
    pattern.definition.name = std::move(name);
    return pattern;
}

}  // namespace

std::vector<LibraryPattern> BuiltInPatterns() {
    return {BuiltIn(PatternKind::OneLine, "1線"), BuiltIn(PatternKind::TwoLines, "2線"),
            BuiltIn(PatternKind::ThreeLines, "3線"), BuiltIn(PatternKind::RunningBond, "馬目地", "brick"),
            BuiltIn(PatternKind::StackBond, "芋目地", "stack")};
}

PatternLibrary BuildPatternLibrary(const std::vector<PatternFileContent>& files) {
    PatternLibrary library{BuiltInPatterns(), {}};
    for (const PatternFileContent& file : files) AddFile(library, file);
    return library;
}

PatternLibrary LoadPatternLibrary(const std::string& folder, const std::vector<std::string>& extraFiles) {
    std::vector<std::string> paths;
    std::optional<PatternProblem> folderProblem;
    if (!folder.empty()) {
        // When the folder cannot be listed, no folder files are read, but the extra files still
        // are.
        if (std::optional<std::vector<std::string>> found = util::FilesEndingIn(folder, kPatternFileEnding)) {
            paths = std::move(*found);
        } else {
            folderProblem = PatternProblem{folder, 0, "", PatternProblemReason::FolderUnreadable};
        }
    }
    // Since paths also grows with the extras already added, an extra given twice is read only
    // once.
    for (const std::string& extra : extraFiles) {
        const bool readAlready = std::any_of(
            paths.begin(), paths.end(), [&extra](const std::string& path) { return util::NameSamePlace(extra, path); });
        if (!readAlready) paths.push_back(extra);
    }
    std::vector<PatternFileContent> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) files.push_back(ReadPatternFile(path));
    PatternLibrary library = BuildPatternLibrary(files);
    // Inserted after the build so that it comes before every file problem.
    if (folderProblem) library.problems.insert(library.problems.begin(), *folderProblem);
    return library;
}

// A listed pattern wins over a left-out one of the same name; with neither, the default lookup is
// Missing.
PatternLookup FindPattern(const PatternLibrary& library, std::string_view name) {
    if (const LibraryPattern* pattern = FindListed(library, name)) {
        return {PatternLookupOutcome::Found, *pattern, {}};
    }
    if (const PatternProblem* problem = FindLeftOut(library.problems, name)) {
        return {PatternLookupOutcome::LeftOut, {}, *problem};
    }
    return {};
}

// The head joint family starts one course up and shifts by half a unit per course. For H 100 and W
// 200 it is 90, 0, 0, 100, 100 with the dashes 100, -100.
std::vector<PatternFamily> RunningBondFamilies(double courseHeight, double unitLength) {
    const double h = courseHeight;
    return {{0.0, 0.0, 0.0, 0.0, h, {}}, {90.0, 0.0, 0.0, h, unitLength / 2.0, {h, -h}}};
}

std::vector<PatternFamily> StackBondFamilies(double courseHeight, double unitLength) {
    return {{0.0, 0.0, 0.0, 0.0, courseHeight, {}}, {90.0, 0.0, 0.0, 0.0, unitLength, {}}};
}

}  // namespace hatsol::app
