// The pattern file reader's properties over any bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/pattern_file.h"
#include "app/run/pattern_library.h"
#include "checks.h"
#include "util/code_page.h"

namespace hatsol::fuzz {

namespace {

// The reader is given this name, and every pattern and problem it reports must carry the same name
// as its file.
constexpr std::string_view kFileName = "fuzz.pat";

// The lines of the file as a text editor shows them: the byte-order mark decides the encoding, else valid UTF-8 is
// UTF-8 and anything else CP932.
std::vector<std::string> FileLines(std::string_view bytes) {
    // When there is a byte-order mark, its length is cut off before decoding so the mark does not
    // become part of the first line.
    const util::ByteOrderMark mark = util::DetectByteOrderMark(bytes);
    if (mark.encoding != util::TextEncoding::Ansi) {
        return util::SplitLines(util::DecodeBytes(bytes.substr(mark.length), mark.encoding));
    }
    return util::SplitLines(util::IsValidUtf8(bytes) ? std::string(bytes) : util::DecodeCp932(bytes));
}

// Whether the line's first character other than a blank (a space, a tab, a full-width space) is "*".
bool StartsWithStar(std::string_view line) {
    // Each pass strips one blank. An empty line, or one made only of blanks, ends with
    // starts_with('*') false.
    for (;;) {
        if (line.starts_with(' ') || line.starts_with('\t')) {
            line.remove_prefix(1);
        } else if (line.starts_with("\xE3\x80\x80")) {
            // That blank is three bytes long in UTF-8, so three bytes are removed at once.
            line.remove_prefix(3);
        } else {
            return line.starts_with('*');
        }
    }
}

// Gives the first rule the family breaks, or an empty string. Finiteness is tested first, so the
// later comparisons with 0 only see real numbers.
std::string FamilyFault(const app::PatternFamily& f) {
    for (const double value : {f.angle, f.originX, f.originY, f.offsetAlong, f.offsetAcross}) {
        if (!std::isfinite(value)) return "a family holds a number that is not finite";
    }
    if (f.offsetAcross == 0.0) return "a family's lines lie on one another (offset across 0)";
    if (f.dashes.size() > app::kMaxDashes) return "a family has more than 32 dashes";
    if (!std::all_of(f.dashes.begin(), f.dashes.end(), [](double d) { return std::isfinite(d); })) {
        return "a dash length is not finite";
    }
    // An empty dash list passes. Only a non-empty list made entirely of zero lengths is refused.
    if (!f.dashes.empty() && std::all_of(f.dashes.begin(), f.dashes.end(), [](double d) { return d == 0.0; })) {
        return "a family's dashes are all dots";
    }
    return {};
}

// Each pattern written back as a pattern file, with its name, description and families in the form they are read in.
std::string Listing(const std::vector<app::PatternDefinition>& patterns) {
    std::string text;
    for (const app::PatternDefinition& p : patterns) {
        // No blank after the comma: the line must not grow beyond the longest line taken.
        text.append("*").append(p.name);
        // The comma is written only with a description, so a pattern with only a name reads back
        // with an empty description.
        if (!p.description.empty()) text.append(",").append(p.description);
        text.append("\n");
        for (const app::PatternFamily& family : p.families) text.append(app::FamilyLineText(family)).append("\n");
    }
    return text;
}

// Compares name, description and families, in order and in count. The file and line are left out
// because the listing has lines of its own.
bool SameApartFromPlace(const std::vector<app::PatternDefinition>& a, const std::vector<app::PatternDefinition>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.description == y.description && x.families == y.families;
    });
}

std::string LibraryFault(const app::PatternFileContent& content) {
    // A library built from this one file alone.
    const app::PatternLibrary library = app::BuildPatternLibrary({content});
    std::vector<std::string> folded;
    for (const app::LibraryPattern& p : library.patterns) {
        for (const std::string& name : {p.definition.name, p.alias}) {
            if (name.empty()) continue;
            std::string lower = name;
            // Folds ASCII letters only. The bytes of multi-byte characters lie outside 'A'..'Z'
            // and stay as they are.
            for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            folded.push_back(lower);
        }
        // Each pattern must be found by its own name and must resolve to that very entry, not to
        // another with the same name.
        const app::PatternLookup found = app::FindPattern(library, p.definition.name);
        if (found.outcome != app::PatternLookupOutcome::Found || found.pattern != p) {
            return "a listed pattern is not found by its name";
        }
    }
    // Sorting brings equal folded names side by side, so adjacent_find catches any name or alias
    // shared regardless of case, such as "Brick" and "BRICK".
    std::sort(folded.begin(), folded.end());
    if (std::adjacent_find(folded.begin(), folded.end()) != folded.end()) return "two listed patterns share a name";
    return {};
}

}  // namespace

// Checks what the reader made of the bytes against the file's own lines. Patterns need increasing
// lines that start with "*", plus sound names and families. Problems need ordered lines, the
// whole-file reason exactly when the file is too large, and only reasons the reader itself can
// give.
std::string PatternContentFault(const app::PatternFileContent& content, std::string_view bytes) {
    const std::vector<std::string> lines = FileLines(bytes);
    const bool tooLarge = bytes.size() > app::kMaxPatternFileBytes;
    std::uint64_t lastLine = 0;
    for (const app::PatternDefinition& p : content.patterns) {
        if (p.file != kFileName) return "a pattern does not name its file";
        if (p.line <= lastLine || p.line > lines.size()) return "a pattern's line is out of order or beyond the file";
        lastLine = p.line;
        // An oversized file may give no pattern at all, so its first pattern is already a fault.
        if (tooLarge) return "a file too large gave a pattern";
        if (!StartsWithStar(lines[p.line - 1])) return "a pattern's line is no \"*\" line";
        if (p.name.empty()) return "a pattern has no name";
        if (!util::IsValidUtf8(p.name) || !util::IsValidUtf8(p.description)) return "a name is not valid UTF-8";
        if (p.families.empty() || p.families.size() > app::kMaxFamilies) return "a pattern has 0 or over 64 families";
        for (const app::PatternFamily& family : p.families) {
            if (std::string fault = FamilyFault(family); !fault.empty()) return fault;
        }
    }
    std::uint64_t lastProblemLine = 0;
    for (const app::PatternProblem& q : content.problems) {
        if (q.file != kFileName) return "a problem does not name its file";
        // Several problems may share one line, so only a step back counts as out of order.
        if (q.line < lastProblemLine || q.line > lines.size())
            return "a problem's line is out of order or beyond the file";
        lastProblemLine = q.line;
        const bool wholeFile = q.reason == app::PatternProblemReason::FileTooLarge;
        if ((q.line == 0) != wholeFile || wholeFile != tooLarge) return "a problem of the whole file has a line";
        if (q.reason == app::PatternProblemReason::NameTaken || q.reason == app::PatternProblemReason::FileUnreadable ||
            q.reason == app::PatternProblemReason::FolderUnreadable) {
            return "the reader gave a problem only the library or the file system can have";
        }
        if (!util::IsValidUtf8(q.pattern)) return "a problem's pattern name is not valid UTF-8";
    }
    return {};
}

std::string CheckPattern(std::string_view bytes) {
    // Four properties are checked in turn: sound content, the same result on a second read, a
    // faithful round trip through a written listing, and a consistent library.
    const app::PatternFileContent content = app::ParsePatternFile(bytes, kFileName);
    if (std::string fault = PatternContentFault(content, bytes); !fault.empty()) return fault;
    if (app::ParsePatternFile(bytes, kFileName) != content) return "the same bytes read twice give other patterns";
    // The listing must read back without problems and give the same patterns.
    const app::PatternFileContent listed = app::ParsePatternFile(Listing(content.patterns), kFileName);
    if (!listed.problems.empty() || !SameApartFromPlace(listed.patterns, content.patterns)) {
        return "the patterns written back as a pattern file do not read back as themselves";
    }
    return LibraryFault(content);
}

}  // namespace hatsol::fuzz
