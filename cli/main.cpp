// hatsol-cli: the run of hatsol.exe without a window. The dialog's values come from the command line; the exit
// status says what happened, and only a run that ends with status 0 writes anything (but for a preview that fails
// after its result was written, which the message then says). On a terminal a progress line shows how far a long run
// has come; Ctrl+C stops the run, with nothing written, at any moment until its last hatch line, and after that no
// longer ends it: the result is then written (or being put in place), and the run ends as a written one.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/preview/preview_scene.h"
#include "app/run/hatch_settings.h"
#include "app/run/transformation.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/svg_preview.h"
#include "hatch/unhatched_solids.h"
#include "jww/jgdata.h"
#include "util/atomic_file_writer.h"
#include "util/text_file_lines.h"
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
    kTooManyLines = 7,
    kInterrupted = 130,  // what a shell reports for a process ended by SIGINT
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "hatsol-cli: %s\n", message.c_str());
    return status;
}

// A file refused for a line Jw_cad never writes (a NUL character, a line too long) names that line.
int FailOnReadFault(const jww::TJGdata& JG, const std::string& exchangeFile) {
    const bool nul = JG.TempFileReadError() == jww::ReadError::NulCharacter;
    if (!nul && JG.TempFileReadError() != jww::ReadError::LineTooLong) {
        return kWritten;
    }
    return Fail(kFileError,
                "cannot read the exchange file \"" + exchangeFile + "\": line " +
                    std::to_string(JG.TempFileReadErrorLine()) +
                    (nul ? " holds a NUL character"
                         : " is longer than " + std::to_string(util::TextFileLines::kMaxLineBytes >> 20) + " MiB") +
                    ", which Jw_cad never writes; nothing was written");
}

int FailInterrupted() { return Fail(kInterrupted, "interrupted; nothing written"); }

// The exit status and message of a transformation that stopped before its result was written. writeError is the
// reason of WriteFailed.
int FailOn(app::RunOutcome outcome, const std::string& exchangeFile, const std::string& resultFile,
           util::WriteError writeError) {
    switch (outcome) {
        case app::RunOutcome::Unreadable:
            return Fail(kFileError, "cannot read the exchange file \"" + exchangeFile + "\"");
        case app::RunOutcome::TooLarge:
            return Fail(kFileError, "the exchange file \"" + exchangeFile +
                                        "\" is too large: its drawing would take more memory than twice the file's "
                                        "size or " +
                                        util::IntToText(static_cast<int32_t>(jww::kReadMemoryFloor >> 30)) +
                                        " GiB; nothing was written");
        case app::RunOutcome::SpacingRejected:
            return Fail(kSpacingRejected, "the spacing must be a number from " + util::RealToText(app::kMinSpacing) +
                                              " to " + util::RealToText(app::kMaxSpacing));
        case app::RunOutcome::GapRejected:
            return Fail(kSpacingRejected, "the gap must be a number from " + util::RealToText(app::kMinGap) + " to " +
                                              util::RealToText(app::kMaxGap));
        case app::RunOutcome::GroupsOverlap:
            return Fail(kSpacingRejected, "(lines - 1) x gap must be less than the spacing, or the groups overlap");
        case app::RunOutcome::WidthRejected:
            return Fail(kWidthRejected, "the width must be a whole number from " +
                                            util::IntToText(app::kMinHatchWidth) + " to " +
                                            util::IntToText(app::kMaxHatchWidth));
        case app::RunOutcome::NothingToConvert:
            return Fail(kNothingToConvert, "the file holds no triangle, quadrilateral or circular solid to hatch");
        case app::RunOutcome::BlocksSelected:
            return Fail(kBlocksSelected,
                        "the selection holds block references, which the result would delete; select without them");
        case app::RunOutcome::TooManyLines:
            return Fail(kTooManyLines, "the spacing is too small for the size of the solids: too many hatch lines");
        case app::RunOutcome::Cancelled:
            return FailInterrupted();
        case app::RunOutcome::WriteFailed:
            return Fail(kFileError, "cannot write the result \"" + resultFile + "\": " +
                                        std::string(util::WriteErrorText(writeError)) + "; the drawing is unchanged");
        case app::RunOutcome::Passed:
        case app::RunOutcome::Written:
            break;
    }
    return kWritten;
}

// Told after a written result: the result deletes every converted solid, and one that no hatch line crosses inside
// gets nothing in its place (or only its outline), which the drawing would otherwise not show until much later.
void NoteUnhatched(const hatch::UnhatchedSolids& unhatched, bool outline) {
    if (unhatched.count == 0) {
        return;
    }
    const bool one = unhatched.count == 1;
    const std::string what = std::to_string(unhatched.count) + " of " + std::to_string(unhatched.converted) +
                             (unhatched.converted == 1 ? " converted solid" : " converted solids");
    const char* fate = outline ? (one ? "it keeps only its outline" : "they keep only their outline")
                               : (one ? "it is deleted" : "they are deleted");
    std::fprintf(stderr,
                 "hatsol-cli: %s got no hatch line (narrower than the spacing, or every line runs along an edge); "
                 "%s\n",
                 what.c_str(), fate);
}

int FailOnPreview(const std::string& svgFile, util::WriteError error) {
    return Fail(kFileError, "cannot write the preview \"" + svgFile +
                                "\": " + std::string(util::WriteErrorText(error)) + "; nothing was written");
}

// Writes the preview into its temporary file beside svgFile as the scene is built, all but its end, which waits
// for the result's count of pieces: it takes its place only after the result has, so a result that fails leaves an
// earlier preview as it was. The scene's own sweep stops at an interrupt.
int PreparePreview(util::AtomicFileWriter& preview, SvgPreviewWriter& svg, app::StreamedScene& scene,
                   const jww::TJGdata& JG, const Options& options, const InterruptGuard& interrupt) {
    if (!preview.Open(options.svgFile)) {
        return FailOnPreview(options.svgFile, preview.Error());
    }
    app::PreviewLimits limits;
    limits.cancel = &interrupt.Flag();
    app::HatchSettings settings = app::MakeHatchSettings(JG, options.dialog);
    settings.engine.threads = options.threads;
    scene = app::StreamPreviewScene(JG, settings, limits, svg);
    if (interrupt.Requested()) {
        return FailInterrupted();
    }
    if (!svg.Flush()) {
        return FailOnPreview(options.svgFile, preview.Error());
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
    const std::string& resultFile = options.outputFile.empty() ? options.exchangeFile : options.outputFile;
    // A run killed earlier may have left its temporary files beside the result and the preview. Every run that gets
    // this far removes them, also one that is refused or interrupted below and so never opens a write of its own.
    util::RemoveStaleTempFiles(resultFile);
    if (!options.svgFile.empty()) {
        util::RemoveStaleTempFiles(options.svgFile);
    }

    // Installed before the read: a large drawing takes seconds to read, and Ctrl+C must stop that too.
    InterruptGuard interrupt;
    jww::TJGdata JG;
    app::RunOutcome outcome = app::OpenExchangeFile(JG, options.exchangeFile, jww::kReadMemoryFloor, &interrupt.Flag());
    if (outcome == app::RunOutcome::Passed) {
        // Checked here already so that no preview is made for values the run would refuse.
        outcome = app::CheckTransformation(JG, options.dialog);
    }
    if (const int status = FailOnReadFault(JG, options.exchangeFile); status != kWritten) {
        return status;
    }
    if (outcome != app::RunOutcome::Passed) {
        return FailOn(outcome, options.exchangeFile, resultFile, util::WriteError::None);
    }
    util::AtomicFileWriter preview;
    SvgPreviewWriter svg([&preview](std::string_view bytes) { return preview.Write(bytes); });
    app::StreamedScene scene;
    if (!options.svgFile.empty()) {
        if (const int status = PreparePreview(preview, svg, scene, JG, options, interrupt); status != kWritten) {
            return status;
        }
    }
    int64_t piecesWritten = 0;
    hatch::UnhatchedSolids unhatched;
    {
        ProgressLine progress(stderr, !options.quiet && StderrIsTerminal(), piecesWritten, interrupt);
        outcome = app::RunTransformation(JG, options.dialog, resultFile, &progress, &piecesWritten, options.threads,
                                         &unhatched);
    }
    if (outcome != app::RunOutcome::Written) {
        return FailOn(outcome, options.exchangeFile, resultFile, JG.ResultWriteError());
    }
    // The result is in place: whatever follows, the run ends as written, and Ctrl+C no longer ends it. Nor does it
    // stop the preview from following the result, so the two agree.
    interrupt.ResultInPlace();
    if (preview.IsOpen() && !(svg.Finish(scene, piecesWritten) && preview.Commit())) {
        return Fail(kFileError, "the result was written, but not the preview \"" + options.svgFile +
                                    "\": " + std::string(util::WriteErrorText(preview.Error())) +
                                    "; an earlier preview is unchanged");
    }
    if (!options.quiet) {
        NoteUnhatched(unhatched, options.dialog.outline);
    }
    return kWritten;
}

int RunGuarded(const std::vector<std::string>& args) {
    try {
        return Run(args);
    } catch (const std::exception& e) {
        return Fail(kFileError, std::string("stopped: ") + e.what());
    } catch (...) {
        return Fail(kFileError, "stopped by an unknown error");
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
