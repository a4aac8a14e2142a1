// The reader of pattern files (".pat"): the hatch patterns that a file defines, and what is wrong in it.
//
// A line "*NAME[, description]" starts a pattern; each following line is one family of parallel lines, the numbers
// "θ, ox, oy, δx, δy [, d1, ..., dm]" separated by commas, with blanks allowed around them. ";" starts a comment
// that runs to the end of the line, and lines that are blank (after the comment is taken off) are skipped. The file
// is UTF-8 or UTF-16 with a byte-order mark, UTF-8 without one when its bytes are valid UTF-8, and CP932 otherwise;
// lines end in CR LF, LF or a lone CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hatsol::app {

// One family of parallel lines, all lengths in pattern units (the run scales them).
struct PatternFamily {
    double angle = 0.0;    // θ: the lines' direction in degrees, counter-clockwise from the hatch angle
    double originX = 0.0;  // ox, oy: a point one of the lines passes through, in the hatch's axes
    double originY = 0.0;
    double offsetAlong = 0.0;   // δx: how far each line's dashes are shifted along it from the line before
    double offsetAcross = 0.0;  // δy: from one line to the next, across them (the sign orders the lines); never 0
    // d1 ... dm: a positive length is drawn, a negative one is a gap of its size and a zero is a dot. Empty for a
    // continuous line; otherwise at most kMaxDashes long and not all zero.
    std::vector<double> dashes;

    bool operator==(const PatternFamily&) const = default;
};

// A pattern as a file defines it.
struct PatternDefinition {
    std::string name;                     // as written, without the blanks around it; never empty
    std::string description;              // the text after the first comma of its "*" line, without blanks around
    std::vector<PatternFamily> families;  // 1 ... kMaxFamilies, in file order
    std::string file;                     // the file's name as the reader was given it
    std::uint64_t line = 0;               // the line of its "*" line, counted from 1

    bool operator==(const PatternDefinition&) const = default;
};

inline constexpr std::size_t kMaxDashes = 32;
inline constexpr std::size_t kMaxFamilies = 64;
// The longest line read, in bytes of its UTF-8 text without the line break: far beyond any real family line
// (37 numbers of 17 digits and an exponent take under 1000 bytes).
inline constexpr std::size_t kMaxPatternLineBytes = 4096;
// The largest pattern file read. Files of thousands of patterns stay far below it.
inline constexpr std::size_t kMaxPatternFileBytes = std::size_t{1} << 20;

// What is wrong at one place of a pattern file, or of the list of pattern files.
enum class PatternProblemReason {
    // A pattern is left out for one of these; the file's other patterns stay.
    EmptyName,         // its "*" line has no name before the first comma
    NoFamily,          // no family line follows its "*" line
    TooFewNumbers,     // a family line holds fewer than five numbers
    MalformedNumber,   // a field is not a plain decimal number (empty, "inf", "nan", hexadecimal, other text)
    NumberOutOfRange,  // a number is too large or too small for a double
    ZeroSpacing,       // δy is 0, so the lines would lie on one another
    TooManyDashes,     // more than kMaxDashes dash lengths
    OnlyDots,          // every dash length is 0, so the dashes have no period
    TooManyFamilies,   // more than kMaxFamilies family lines
    LineTooLong,       // a line longer than kMaxPatternLineBytes
    NulCharacter,      // a line holds a NUL character
    // Nothing of the file is read for one of these.
    FileTooLarge,      // the file is larger than kMaxPatternFileBytes
    FileUnreadable,    // the file is missing, a folder, or cannot be read
    FolderUnreadable,  // the folder of pattern files cannot be listed
    // Warnings: nothing that the file defines is lost.
    FamilyBeforeName,  // family lines before the first "*" line belong to no pattern and are skipped
    NameTaken,         // a pattern of this name comes earlier, built in or in a file read before, and is the one used
};

struct PatternProblem {
    std::string file;        // as given to the reader; the folder for FolderUnreadable
    std::uint64_t line = 0;  // counted from 1; 0 when the problem is the whole file's or folder's
    std::string pattern;     // the pattern's name, empty when it has none or the problem belongs to no pattern
    PatternProblemReason reason = PatternProblemReason::FileUnreadable;

    bool operator==(const PatternProblem&) const = default;
};

// The well-formed patterns of a file, in file order, and its problems, in line order.
struct PatternFileContent {
    std::vector<PatternDefinition> patterns;
    std::vector<PatternProblem> problems;

    bool operator==(const PatternFileContent&) const = default;
};

// Reads the bytes of a pattern file; fileName goes into every pattern and problem. A pattern with a faulty line is
// left out with one problem, that of its first fault; the lines up to its end are then only skipped. A faulty line
// before the first "*" line counts as a family line there: skipped, with one FamilyBeforeName for the whole file.
// Bytes beyond kMaxPatternFileBytes give one FileTooLarge and no pattern. Never fails otherwise.
PatternFileContent ParsePatternFile(std::string_view bytes, std::string_view fileName);

// Reads the file at path (UTF-8) and parses it with path as its name. A file that cannot be read gives one
// FileUnreadable, one larger than kMaxPatternFileBytes one FileTooLarge without being read whole.
PatternFileContent ReadPatternFile(const std::string& path);

// Whether two pattern names are the same, ASCII letters compared without regard to case ("Brick" and "BRICK" are;
// other characters, full-width letters and Japanese included, must be equal byte for byte).
bool PatternNamesMatch(std::string_view first, std::string_view second);

// Whether a problem of this reason leaves a pattern (or a whole file) out of the list, rather than being a warning.
bool LeavesPatternsOut(PatternProblemReason reason);

// The reason in a few words, Japanese for the dialog and English for the command line.
std::string_view ProblemTextJapanese(PatternProblemReason reason);
std::string_view ProblemTextEnglish(PatternProblemReason reason);

enum class MessageLanguage { Japanese, English };

// The whole problem as one line: "FILE:LINE: pattern "NAME": reason" in English, "FILE LINE行目
// パターン「NAME」：reason" in Japanese, without the line and the pattern when there are none.
std::string PatternProblemMessage(const PatternProblem& problem, MessageLanguage language);

// One family as a line of a pattern file, each number in the shortest form that reads back as the same double
// ("45, 0, 0, 0, 3.175"), so that a pattern can be listed in the form it is read in.
std::string FamilyLineText(const PatternFamily& family);

}  // namespace hatsol::app
