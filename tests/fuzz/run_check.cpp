// The whole run's properties over any drawing and any dialog values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/confirm_check.h"
#include "app/run/converted_solids.h"
#include "app/run/hatch_settings.h"
#include "app/run/run.h"
#include "app/run/run_pattern.h"
#include "checks.h"
#include "hatch/hatch.h"
#include "jww/entity_geometry.h"
#include "jww/list_items.h"
#include "run_budget.h"
#include "tests/temp_folder.h"
#include "util/code_page.h"
#include "util/file_ops.h"
#include "util/text_number.h"

namespace hatsol::fuzz {

namespace {

struct RunInput {
    app::HatchDialogValues dialog;
    std::string_view drawing;
};

// A list index as the dialog can hold it: an item of the list, or -1 for no selection.
int32_t ListIndex(std::string_view text, int32_t itemCount) {
    const int32_t index = util::TextToInt(text);
    return index >= -1 && index < itemCount ? index : -1;
}

// Six fields, and four more when given: lines per group, gap, cross hatch and outline (0 or 1 each).
std::optional<RunInput> SplitInput(std::string_view bytes) {
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    std::string_view rest = bytes.substr(0, lineEnd);
    while (fields.size() < 10) {
        const std::size_t bar = rest.find('|');
        fields.push_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    RunInput input;
    input.dialog.spacingText = fields[0];
    input.dialog.angleText = fields[1];
    input.dialog.widthText = fields[2];
    input.dialog.colorIndex = ListIndex(fields[3], jww::kColorItemCount);
    input.dialog.ltypeIndex = ListIndex(fields[4], jww::kLtypeItemCount);
    const int32_t rules = util::TextToInt(fields[5]);
    input.dialog.recolorStd = (rules & 1) != 0;
    input.dialog.recolorSxf = (rules & 2) != 0;
    input.dialog.lines = util::TextToInt(fields[6]);
    if (!fields[7].empty()) {
        input.dialog.gapText = fields[7];
    }
    input.dialog.cross = util::TextToInt(fields[8]) != 0;
    input.dialog.outline = util::TextToInt(fields[9]) != 0;
    input.drawing = bytes.substr(lineEnd + 1);
    return input;
}

// The pieces of one sweep: how many, how many with two distinct ends (those the writer puts as a line record), and
// the first that lies in no converted solid.
class PieceTally final : public hatch::PieceSink {
public:
    explicit PieceTally(const jww::TJGdata& JG) : JG_(JG) {}
    void Receive(const hatch::HatchPiece& piece) override {
        ++pieces;
        if (!jww::PointsCoincide(piece.x1, piece.y1, piece.x2, piece.y2)) ++withLength;
        if (strayEntry < 0 && !app::ConvertedSolidAt(JG_, piece.entry)) strayEntry = piece.entry;
    }
    int64_t pieces = 0;
    int64_t withLength = 0;
    int32_t strayEntry = -1;

private:
    const jww::TJGdata& JG_;
};

// The result lines from begin to end as a file of their own, in the result's encoding, read back by the reader.
std::optional<jww::TJGdata> ReadBackPart(const jww::TJGdata& JG, const std::vector<std::string_view>& lines,
                                         std::size_t begin, std::size_t end, const std::string& path) {
    jww::TJGdata part;
    part.MojiCode = JG.MojiCode;
    part.S_Init();
    for (std::size_t i = begin; i < end; ++i) part.SendMem(std::string(lines[i]));
    jww::TJGdata back;
    if (!part.SaveTempFile(path) || !back.OpenTempFile(path)) return std::nullopt;
    return back;
}

// The hatch part of the result (from firstSweepLine on) against a sweep of its own: one line record for each piece
// with two distinct ends and nothing else, and no piece outside the converted solids. The outlines, which follow the
// pieces, are not told apart here, so a run with them is left out.
std::string HatchPartFault(const jww::TJGdata& JG, const app::HatchSettings& settings,
                           const std::vector<std::string_view>& lines, std::size_t firstSweepLine,
                           const std::string& path) {
    if (settings.Outline) return {};
    PieceTally tally(JG);
    hatch::Hatch(app::BuildHatchTargets(JG, settings), app::MakeHatchPattern(JG, settings), settings.engine, tally);
    if (tally.strayEntry >= 0) {
        return "a hatch piece lies in selection entry " + std::to_string(tally.strayEntry) + ", no converted solid";
    }
    const std::optional<jww::TJGdata> back = ReadBackPart(JG, lines, firstSweepLine, lines.size(), path);
    if (!back) return "the hatch part cannot be read back";
    const int32_t entities = back->EntN - back->EntLineN;
    if (back->EntLineN != tally.withLength || entities != 0) {
        return std::to_string(tally.pieces) + " hatch pieces (" + std::to_string(tally.withLength) +
               " of some length) read back as " + std::to_string(back->EntLineN) + " lines and " +
               std::to_string(entities) + " other entities";
    }
    return {};
}

// The part before the hatch lines: "hd" first, then what WriteBackFault accounts for.
std::string WriteBackPartFault(const jww::TJGdata& JG, const std::vector<std::string_view>& lines,
                               std::size_t firstSweepLine, const std::string& path) {
    if (lines.empty() || lines.front() != "hd") return "the result does not start with hd";
    const std::optional<jww::TJGdata> back = ReadBackPart(JG, lines, 0, firstSweepLine, path);
    if (!back) return "the written-back part cannot be read back";
    if (std::string fault = WriteBackFault(JG, *back); !fault.empty()) return "writing back: " + fault;
    return {};
}

bool IsNonFiniteWord(std::string_view word) { return word == "NAN" || word == "INF" || word == "-INF"; }

// Dimensions whose text may read as a non-finite number: those given such a text, and those without text whose
// length does not fit a double.
int32_t NonFiniteDimensionTexts(const jww::TJGdata& JG) {
    int32_t count = 0;
    for (const jww::TJwwEntDim& d : JG.EntDim) {
        const double length = std::hypot(d.lin.x2 - d.lin.x1, d.lin.y2 - d.lin.y1);
        if (IsNonFiniteWord(d.txt.st) || (jww::IsBlankText(d.txt.st) && !std::isfinite(length))) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos <= line.size()) {
        const std::size_t blank = line.find(' ', pos);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        tokens.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return tokens;
}

// Checks the result lines; counts the line records (four numbers, not the line of a dimension).
std::string ResultFault(const std::vector<std::string>& lines, int32_t allowedNonFiniteTexts, int32_t& lineRecords) {
    int32_t nonFiniteTexts = 0;
    lineRecords = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t quote = line.find('"');
        const std::vector<std::string_view> tokens = Tokens(line.substr(0, quote));
        for (const std::string_view token : tokens) {
            if (IsNonFiniteWord(token)) {
                return "a number in the result is not finite: " + std::string(line);
            }
        }
        const bool dimensionLine = i > 0 && lines[i - 1] == "msg";
        if (quote == std::string_view::npos && tokens.size() == 4 && tokens[0] != "ci" && !dimensionLine) {
            ++lineRecords;
        }
        if (quote != std::string_view::npos && line.starts_with("cs ") && i >= 2 && lines[i - 2] == "msg" &&
            IsNonFiniteWord(line.substr(quote + 1))) {
            ++nonFiniteTexts;
        }
    }
    if (nonFiniteTexts > allowedNonFiniteTexts) {
        return "a dimension of finite length has a non-finite text";
    }
    return {};
}

}  // namespace

std::string CheckRun(std::string_view bytes) {
    const std::optional<RunInput> input = SplitInput(bytes);
    if (!input) {
        return {};
    }
    const testing::TempFolder folder("hatsol-fuzz");
    if (folder.Path().empty()) {
        return "no temporary folder for the input";
    }
    const std::string path = folder.Write("JWC_TEMP.TXT", input->drawing);
    jww::TJGdata JG;
    JG.OpenTempFile(path);
    JG.S_Init();
    // The typed values with the gap, then the selection, but not whether the sweep fits: a refused sweep must leave
    // the buffer empty, which is checked below.
    if (app::CheckTypedValues(input->dialog) != app::ConfirmOutcome::Passed ||
        app::CheckConfirmation(JG, input->dialog.spacingText, input->dialog.widthText) != app::ConfirmOutcome::Passed) {
        return {};
    }
    const app::HatchSettings settings = app::MakeHatchSettings(JG, input->dialog);
    if (!RunFitsFuzzBudget(JG, settings)) {
        return {};
    }
    const int32_t allowedNonFiniteTexts = NonFiniteDimensionTexts(JG);
    const std::optional<int32_t> firstSweepLine = app::BuildResultCommands(JG, settings);
    if (!firstSweepLine) {
        return JG.t_MemN == 0 ? std::string() : "a refused run left commands in the buffer";
    }
    if (!JG.SaveTempFile(path)) {
        return "the result could not be written";
    }
    const std::optional<std::string> result = util::ReadFileBytes(path);
    if (!result) {
        return "the result could not be read";
    }
    const std::vector<std::string> lines = util::SplitLines(util::DecodeText(*result).text);
    int32_t lineRecords = 0;
    if (std::string fault = ResultFault(lines, allowedNonFiniteTexts, lineRecords); !fault.empty()) {
        return fault;
    }
    jww::TJGdata back;
    if (!back.OpenTempFile(path)) {
        return "the result cannot be read back";
    }
    if (std::string fault = DrawingFault(back); !fault.empty()) {
        return "reading the result back: " + fault;
    }
    if (back.EntLineN != lineRecords) {
        return "the result's " + std::to_string(lineRecords) + " line records read back as " +
               std::to_string(back.EntLineN) + " lines";
    }
    const std::vector<std::string_view> memLines = JG.MemLines();
    if (memLines.size() != static_cast<std::size_t>(JG.t_MemN)) {
        return "a command line of the result holds a line break";
    }
    const std::string partPath = folder.File("PART.TXT");
    const auto split = static_cast<std::size_t>(*firstSweepLine);
    if (std::string fault = WriteBackPartFault(JG, memLines, split, partPath); !fault.empty()) {
        return fault;
    }
    return HatchPartFault(JG, settings, memLines, split, partPath);
}

}  // namespace hatsol::fuzz
