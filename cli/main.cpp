// hatsol-cli: the run of hatsol.exe without a window. The dialog's values come from the command line; the exit
// status says what happened, and only a run that ends with status 0 writes anything. On a terminal a progress line
// shows how far a long run has come; Ctrl+C stops the run before anything is written.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm_check.h"
#include "app/hatch_settings.h"
#include "app/preview_scene.h"
#include "app/run.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/svg_preview.h"
#include "jww/jgdata.h"
#include "util/atomic_file_writer.h"
#include "util/file_ops.h"
#include "util/text_number.h"

#ifdef _WIN32
#include "util/code_page.h"
#endif

namespace hatsol::cli {

namespace {

enum ExitStatus : int {
    kWritten = 0,
    kFileError = 1,
    kUsageError = 2,
    kSpacingRejected = 3,
    kWidthRejected = 4,
    kNothingToConvert = 5,
    kBlocksSelected = 6,
    kInterrupted = 130,  // what a shell reports for a process ended by SIGINT
};

constexpr char kTooManyLinesText[] = "the spacing is too small for the size of the solids: too many hatch lines";

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "hatsol-cli: %s\n", message.c_str());
    return status;
}

int FailOnCheck(app::ConfirmOutcome outcome) {
    switch (outcome) {
        case app::ConfirmOutcome::SpacingRejected:
            return Fail(kSpacingRejected, "the spacing must be a number from " + util::RealToText(app::kMinSpacing) +
                                              " to " + util::RealToText(app::kMaxSpacing));
        case app::ConfirmOutcome::WidthRejected:
            return Fail(kWidthRejected, "the width must be a whole number from " +
                                            util::IntToText(app::kMinHatchWidth) + " to " +
                                            util::IntToText(app::kMaxHatchWidth));
        case app::ConfirmOutcome::NothingToConvert:
            return Fail(kNothingToConvert, "the file holds no triangle, quadrilateral or circular solid to hatch");
        case app::ConfirmOutcome::BlocksSelected:
            return Fail(kBlocksSelected,
                        "the selection holds block references, which the result would delete; select without them");
        case app::ConfirmOutcome::TooManyLines:
            return Fail(kFileError, kTooManyLinesText);
        case app::ConfirmOutcome::Passed:
            break;
    }
    return kWritten;
}

int FailOnWrite(const std::string& resultPath, util::WriteError error) {
    return Fail(kFileError, "cannot write the result \"" + resultPath +
                                "\": " + std::string(util::WriteErrorText(error)) + "; the drawing is unchanged");
}

// Writes the preview first and the result second, so that a failing result can still take the preview back: the
// run writes either both files or neither.
int WriteOutputs(jww::TJGdata& JG, const std::string& resultPath, const std::string& svgPath, const std::string& svg) {
    std::optional<std::string> previousSvg;
    if (!svgPath.empty()) {
        previousSvg = util::ReadFileBytes(svgPath);
        if (!util::ReplaceFileAtomically(svgPath, svg)) {
            return Fail(kFileError, "cannot write the preview \"" + svgPath + "\"");
        }
    }
    if (!JG.SaveTempFile(resultPath)) {
        if (!svgPath.empty()) {
            if (previousSvg) {
                util::ReplaceFileAtomically(svgPath, *previousSvg);
            } else {
                util::DeleteFileAt(svgPath);
            }
        }
        return FailOnWrite(resultPath, JG.ResultWriteError());
    }
    return kWritten;
}

int Run(const std::vector<std::string>& args) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.ok) {
        return Fail(kUsageError, parsed.error);
    }
    const Options& options = parsed.options;
    if (options.request == Request::Help) {
        std::fputs(UsageText().c_str(), stdout);
        return kWritten;
    }
    if (options.request == Request::Version) {
        std::fputs(VersionText().c_str(), stdout);
        return kWritten;
    }

    jww::TJGdata JG;
    if (!JG.OpenTempFile(options.exchangeFile)) {
        if (JG.TempFileReadError() == jww::ReadError::TooLarge) {
            return Fail(kFileError, "the exchange file \"" + options.exchangeFile +
                                        "\" is too large: its drawing would take more memory than twice the file's "
                                        "size or " +
                                        util::IntToText(static_cast<int32_t>(jww::kReadMemoryFloor >> 30)) +
                                        " GiB; nothing was written");
        }
        return Fail(kFileError, "cannot read the exchange file \"" + options.exchangeFile + "\"");
    }
    JG.S_Init();

    const app::ConfirmOutcome outcome = app::CheckConfirmation(JG, options.dialog);
    if (outcome != app::ConfirmOutcome::Passed) {
        return FailOnCheck(outcome);
    }
    app::HatchSettings settings = app::MakeHatchSettings(JG, options.dialog);
    settings.Threads = options.threads;
    const std::string& resultPath = options.outputFile.empty() ? options.exchangeFile : options.outputFile;
    // The result streams to a temporary file as it is produced; the preview scene runs the sweep on its own. The
    // target changes only when the whole result is written.
    if (!JG.StreamResultTo(resultPath)) {
        return FailOnWrite(resultPath, JG.ResultWriteError());
    }
    const InterruptGuard interrupt;
    int64_t piecesWritten = 0;
    bool built = false;
    {
        ProgressLine progress(stderr, !options.quiet && StderrIsTerminal(), piecesWritten, interrupt);
        built = app::BuildResultCommands(JG, settings, &progress, &piecesWritten).has_value();
    }
    if (interrupt.Requested()) {
        JG.AbandonResult();
        return Fail(kInterrupted, "interrupted; nothing written");
    }
    if (!built) {
        JG.AbandonResult();
        return Fail(kFileError, kTooManyLinesText);
    }
    std::string svg;
    if (!options.svgFile.empty()) {
        svg = MakeSvgPreview(app::BuildPreviewScene(JG, settings, app::PreviewLimits{}));
        if (interrupt.Requested()) {
            return Fail(kInterrupted, "interrupted; nothing written");
        }
    }
    // From here on the files are committed; an interrupt no longer stops that, so they are never left half changed.
    return WriteOutputs(JG, resultPath, options.svgFile, svg);
}

int RunGuarded(const std::vector<std::string>& args) {
    try {
        return Run(args);
    } catch (const std::exception& e) {
        return Fail(kFileError, std::string("stopped: ") + e.what());
    }
}

}  // namespace

}  // namespace hatsol::cli

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view arg(argv[i]);
        args.push_back(hatsol::util::Utf16ToUtf8(std::u16string(arg.begin(), arg.end())));
    }
    return hatsol::cli::RunGuarded(args);
}
#else
int main(int argc, char** argv) { return hatsol::cli::RunGuarded(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
