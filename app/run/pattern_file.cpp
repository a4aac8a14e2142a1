#include "app/run/pattern_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::app {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

struct ProblemText {
    PatternProblemReason reason;
    bool leavesOut;
    std::string_view japanese;
    std::string_view english;
};

static_assert(kMaxDashes == 32 && kMaxFamilies == 64 && kMaxPatternLineBytes == 4096 && kMaxPatternFileBytes == 1048576,
              "the texts below name these limits");

// In the order of the enum, so that a reason is its own index.
constexpr ProblemText kProblemTexts[] = {
    {PatternProblemReason::EmptyName, true, "パターン名がありません", "the * line has no name"},
    {PatternProblemReason::NoFamily, true, "線の定義が1行もありません", "the pattern has no family line"},
    {PatternProblemReason::TooFewNumbers, true, "数値が5個に足りない行があります",
     "a family line holds fewer than five numbers"},
    {PatternProblemReason::MalformedNumber, true, "数値として読めない値があります",
     "a field is not a plain decimal number"},
    {PatternProblemReason::NumberOutOfRange, true, "数値が大きすぎるか小さすぎます",
     "a number is too large or too small"},
    {PatternProblemReason::ZeroSpacing, true, "線の間隔（5番目の数値）が0です",
     "the spacing of the lines (the fifth number) is 0"},
    {PatternProblemReason::TooManyDashes, true, "破線の長さが32個を超えています", "more than 32 dash lengths"},
    {PatternProblemReason::OnlyDots, true, "破線の長さがすべて0です", "every dash length is 0"},
    {PatternProblemReason::TooManyFamilies, true, "線の定義が64行を超えています", "more than 64 family lines"},
    {PatternProblemReason::LineTooLong, true, "行が長すぎます（4096バイトまで）", "a line is longer than 4096 bytes"},
    {PatternProblemReason::NulCharacter, true, "NUL文字があります", "a line holds a NUL character"},
    {PatternProblemReason::FileTooLarge, true, "ファイルが大きすぎます（1MBまで）", "the file is larger than 1 MiB"},
    {PatternProblemReason::FileUnreadable, true, "ファイルを読み込めません", "the file cannot be read"},
    {PatternProblemReason::FolderUnreadable, true, "フォルダを読み込めません", "the folder cannot be read"},
    {PatternProblemReason::FamilyBeforeName, false, "最初の*行より前の線の定義は使われません",
     "family lines before the first * line are ignored"},
    {PatternProblemReason::NameTaken, false, "同じ名前のパターンが先にあるため使われません",
     "an earlier pattern has this name, so this one is not used"},
};

constexpr bool TableFollowsTheEnum() {
    for (std::size_t i = 0; i < std::size(kProblemTexts); ++i) {
        if (static_cast<std::size_t>(kProblemTexts[i].reason) != i) return false;
    }
    return true;
}
static_assert(TableFollowsTheEnum(), "one row per reason, in the enum's order");
static_assert(std::size(kProblemTexts) == static_cast<std::size_t>(PatternProblemReason::NameTaken) + 1);

const ProblemText& TextOf(PatternProblemReason reason) { return kProblemTexts[static_cast<std::size_t>(reason)]; }

// Blanks around names and numbers: spaces, tabs and the full-width space that Japanese input methods type.
std::string_view TrimBlanks(std::string_view text) {
    for (;;) {
        if (text.starts_with(' ') || text.starts_with('\t')) {
            text.remove_prefix(1);
        } else if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        } else if (text.ends_with(' ') || text.ends_with('\t')) {
            text.remove_suffix(1);
        } else if (text.ends_with(kIdeographicSpace)) {
            text.remove_suffix(kIdeographicSpace.size());
        } else {
            return text;
        }
    }
}

// The text of the file in UTF-8: the byte-order mark decides; without one, bytes that are valid UTF-8 are taken as
// such and all others as CP932, the code page of Japanese Windows, whatever this system's code page is. NUL
// characters are kept, so that the line holding one can be named.
std::string DecodePatternText(std::string_view bytes) {
    const util::ByteOrderMark mark = util::DetectByteOrderMark(bytes);
    if (mark.encoding != util::TextEncoding::Ansi) {
        return util::DecodeBytes(bytes.substr(mark.length), mark.encoding);
    }
    if (util::IsValidUtf8(bytes)) return std::string(bytes);
    return util::DecodeCp932(bytes);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at the start of text.
std::size_t DigitsAt(std::string_view text) {
    return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
}

struct NumberField {
    double value = 0.0;
    std::optional<PatternProblemReason> fault;
};

// A plain decimal number: an optional sign, digits with an optional point (at least one digit before or after
// it), and an optional exponent ("e" or "E", an optional sign, digits). Anything else is malformed: an empty
// field, "inf", "nan", hexadecimal, a blank inside. The value is the correctly rounded double; a number beyond
// the range of double, or one so small that it would round to zero, is out of range.
NumberField ReadNumberField(std::string_view field) {
    const bool negative = field.starts_with('-');
    if (negative || field.starts_with('+')) field.remove_prefix(1);
    const std::size_t intDigits = DigitsAt(field);
    std::size_t pos = intDigits;
    std::size_t fracDigits = 0;
    if (pos < field.size() && field[pos] == '.') {
        fracDigits = DigitsAt(field.substr(pos + 1));
        pos += 1 + fracDigits;
    }
    if (intDigits + fracDigits == 0) return {0.0, PatternProblemReason::MalformedNumber};
    if (pos < field.size() && (field[pos] == 'e' || field[pos] == 'E')) {
        std::size_t expPos = pos + 1;
        if (expPos < field.size() && (field[expPos] == '+' || field[expPos] == '-')) ++expPos;
        const std::size_t expDigits = DigitsAt(field.substr(expPos));
        if (expDigits == 0) return {0.0, PatternProblemReason::MalformedNumber};
        pos = expPos + expDigits;
    }
    if (pos != field.size()) return {0.0, PatternProblemReason::MalformedNumber};
    // The grammar above is a part of from_chars' own, so it reads the whole field.
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(field.data(), field.data() + field.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) return {0.0, PatternProblemReason::NumberOutOfRange};
    return {negative ? -value : value, std::nullopt};
}

struct FamilyLine {
    PatternFamily family;
    std::optional<PatternProblemReason> fault;
};

// One family line, already without its comment and blanks around it.
FamilyLine ReadFamilyLine(std::string_view text) {
    std::vector<double> numbers;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view field = TrimBlanks(text.substr(start, comma - start));
        const NumberField number = ReadNumberField(field);
        if (number.fault) return {{}, number.fault};
        numbers.push_back(number.value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (numbers.size() < 5) return {{}, PatternProblemReason::TooFewNumbers};
    if (numbers.size() > 5 + kMaxDashes) return {{}, PatternProblemReason::TooManyDashes};
    PatternFamily family{numbers[0], numbers[1], numbers[2],
                         numbers[3], numbers[4], std::vector<double>(numbers.begin() + 5, numbers.end())};
    if (family.offsetAcross == 0.0) return {{}, PatternProblemReason::ZeroSpacing};
    if (!family.dashes.empty() &&
        std::all_of(family.dashes.begin(), family.dashes.end(), [](double d) { return d == 0.0; })) {
        return {{}, PatternProblemReason::OnlyDots};
    }
    return {std::move(family), std::nullopt};
}

// The file read line by line: the pattern being read, and what has been found so far.
class PatternFileParser {
public:
    explicit PatternFileParser(std::string_view fileName) : fileName_(fileName) {}

    // One line of the file, number counted from 1.
    void ReadLine(std::string_view line, std::uint64_t number) {
        const std::optional<PatternProblemReason> lineFault = LineFault(line);
        const std::string_view text = TrimBlanks(line.substr(0, line.find(';')));
        if (text.starts_with('*')) {
            StartPattern(text.substr(1), number, lineFault);
        } else if (!text.empty() || lineFault) {
            ReadFamily(text, number, lineFault);
        }
    }

    PatternFileContent Finish() {
        FinishPattern();
        return std::move(content_);
    }

private:
    struct Pending {
        PatternDefinition definition;
        std::optional<PatternProblem> fault;  // the first fault of the pattern, which leaves it out
    };

    // A line too long or holding a NUL is faulty whatever it holds, a comment included.
    static std::optional<PatternProblemReason> LineFault(std::string_view line) {
        if (line.size() > kMaxPatternLineBytes) return PatternProblemReason::LineTooLong;
        if (line.find('\0') != std::string_view::npos) return PatternProblemReason::NulCharacter;
        return std::nullopt;
    }

    // The "*" line's text after the star: the name up to the first comma, the description after it.
    void StartPattern(std::string_view rest, std::uint64_t number, std::optional<PatternProblemReason> lineFault) {
        FinishPattern();
        current_ = Pending{};
        current_->definition.file = std::string(fileName_);
        current_->definition.line = number;
        if (lineFault) {
            // The line cannot be trusted, so neither can the name it seems to hold.
            current_->fault = Problem(number, "", *lineFault);
            return;
        }
        const std::size_t comma = rest.find(',');
        current_->definition.name = std::string(TrimBlanks(rest.substr(0, comma)));
        if (comma != std::string_view::npos) {
            current_->definition.description = std::string(TrimBlanks(rest.substr(comma + 1)));
        }
        if (current_->definition.name.empty()) {
            current_->fault = Problem(number, "", PatternProblemReason::EmptyName);
        }
    }

    // A line that is not a "*" line, nor blank: a family of the pattern being read.
    void ReadFamily(std::string_view text, std::uint64_t number, std::optional<PatternProblemReason> lineFault) {
        if (!current_) {
            if (!warnedBeforeName_) {
                content_.problems.push_back(Problem(number, "", PatternProblemReason::FamilyBeforeName));
                warnedBeforeName_ = true;
            }
            return;
        }
        if (current_->fault) return;
        if (lineFault) {
            Fault(number, *lineFault);
            return;
        }
        if (current_->definition.families.size() == kMaxFamilies) {
            Fault(number, PatternProblemReason::TooManyFamilies);
            return;
        }
        FamilyLine family = ReadFamilyLine(text);
        if (family.fault) {
            Fault(number, *family.fault);
            return;
        }
        current_->definition.families.push_back(std::move(family.family));
    }

    PatternProblem Problem(std::uint64_t line, std::string pattern, PatternProblemReason reason) const {
        return {std::string(fileName_), line, std::move(pattern), reason};
    }

    void Fault(std::uint64_t line, PatternProblemReason reason) {
        current_->fault = Problem(line, current_->definition.name, reason);
    }

    void FinishPattern() {
        if (!current_) return;
        if (!current_->fault && current_->definition.families.empty()) {
            current_->fault =
                Problem(current_->definition.line, current_->definition.name, PatternProblemReason::NoFamily);
        }
        if (current_->fault) {
            content_.problems.push_back(std::move(*current_->fault));
        } else {
            content_.patterns.push_back(std::move(current_->definition));
        }
        current_.reset();
    }

    std::string_view fileName_;
    std::optional<Pending> current_;
    bool warnedBeforeName_ = false;
    PatternFileContent content_;
};

}  // namespace

PatternFileContent ParsePatternFile(std::string_view bytes, std::string_view fileName) {
    if (bytes.size() > kMaxPatternFileBytes) {
        return {{}, {{std::string(fileName), 0, "", PatternProblemReason::FileTooLarge}}};
    }
    PatternFileParser parser(fileName);
    const std::vector<std::string> lines = util::SplitLines(DecodePatternText(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) parser.ReadLine(lines[i], i + 1);
    return parser.Finish();
}

PatternFileContent ReadPatternFile(const std::string& path) {
    const PatternFileContent unreadable{{}, {{path, 0, "", PatternProblemReason::FileUnreadable}}};
    const PatternFileContent tooLarge{{}, {{path, 0, "", PatternProblemReason::FileTooLarge}}};
    if (!util::FileExistsAt(path)) return unreadable;
    const util::FileHandle file = util::OpenFileForReading(path);
    if (!file) return unreadable;
    // One byte beyond the limit tells a file that is too large, however large it is, without reading it whole.
    std::string bytes(kMaxPatternFileBytes + 1, '\0');
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) return unreadable;
    if (count > kMaxPatternFileBytes) return tooLarge;
    bytes.resize(count);
    return ParsePatternFile(bytes, path);
}

bool PatternNamesMatch(std::string_view first, std::string_view second) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

bool LeavesPatternsOut(PatternProblemReason reason) { return TextOf(reason).leavesOut; }

std::string_view ProblemTextJapanese(PatternProblemReason reason) { return TextOf(reason).japanese; }

std::string_view ProblemTextEnglish(PatternProblemReason reason) { return TextOf(reason).english; }

std::string PatternProblemMessage(const PatternProblem& problem, MessageLanguage language) {
    const std::string line = std::to_string(problem.line);
    std::string message = problem.file;
    if (language == MessageLanguage::English) {
        if (problem.line != 0) message.append(":").append(line);
        if (!problem.pattern.empty()) message.append(": pattern \"").append(problem.pattern).append("\"");
        message.append(": ").append(ProblemTextEnglish(problem.reason));
    } else {
        if (problem.line != 0) message.append(" ").append(line).append("行目");
        if (!problem.pattern.empty()) message.append(" パターン「").append(problem.pattern).append("」");
        message.append("：").append(ProblemTextJapanese(problem.reason));
    }
    return message;
}

std::string FamilyLineText(const PatternFamily& family) {
    std::string text;
    const auto append = [&text](double value) {
        std::array<char, 32> buffer;
        const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        if (!text.empty()) text.append(", ");
        text.append(buffer.data(), result.ptr);
    };
    for (const double value : {family.angle, family.originX, family.originY, family.offsetAlong, family.offsetAcross}) {
        append(value);
    }
    for (const double dash : family.dashes) append(dash);
    return text;
}

}  // namespace hatsol::app
