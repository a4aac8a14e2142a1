/*
 * Turns hatsol-cli's arguments into Options. ParseOptions reads the arguments once, from left to
 * right. It looks each option up in kOptionNames, takes its value from after an '=' or from the
 * next argument, and passes it to Apply, which stores it in the dialog's fields or refuses it with
 * a sentence. The first refusal ends the parse, and the result carries only the message. Once
 * every argument is read, SvgPlaceError checks the preview against the final exchange and result
 * files. UsageText and VersionText supply the texts for --help and --version.
 */
#include "cli/options.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/run/hatch_settings.h"
#include "hatsol_version.h"
#include "jww/list_items.h"
#include "util/file_ops.h"
#include "util/text_number.h"

namespace hatsol::cli {

namespace {

// A plain decimal code: digits only, no sign, no blanks. Anything else is a usage error rather than the 0 that
// the dialog's number reading would make of it, so a typo never silently selects the current colour.
std::optional<int> ReadCode(std::string_view text) {
    // The length cap refuses a text of more than six characters before it is read, so "1000000" is
    // a usage error and every accepted value stays below one million.
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads a leading '-' for an int, so the sign test is what refuses "-5". A text it
    // reads only in part fails the end test: for "12a" it stops at 'a' with 12 read, and the text
    // is refused. Leading blanks make from_chars fail outright.
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+') {
        return std::nullopt;
    }
    return value;
}

enum class Key {
    Spacing,
    Angle,
    Width,
    Color,
    Linetype,
    Lines,
    Gap,
    Output,
    Svg,
    RecolorStd,
    RecolorSxf,
    Cross,
    Outline,
    Threads,
    Quiet,
    Help,
    Version
};

// takesValue decides whether the option consumes a value, either after '=' or as the next
// argument.
struct OptionName {
    std::string_view name;
    Key key;
    bool takesValue;
};

// Lookup is by exact name, so an abbreviation such as "--spac" is unknown. Several names can share
// a key: -o and --output, -q and --quiet, -h and --help.
constexpr OptionName kOptionNames[] = {
    {"--spacing", Key::Spacing, true},
    {"--angle", Key::Angle, true},
    {"--width", Key::Width, true},
    {"--color", Key::Color, true},
    {"--linetype", Key::Linetype, true},
    {"--lines", Key::Lines, true},
    {"--gap", Key::Gap, true},
    {"--output", Key::Output, true},
    {"-o", Key::Output, true},
    {"--svg", Key::Svg, true},
    {"--recolor-std", Key::RecolorStd, false},
    {"--recolor-sxf", Key::RecolorSxf, false},
    {"--cross", Key::Cross, false},
    {"--outline", Key::Outline, false},
    {"--threads", Key::Threads, true},
    {"--quiet", Key::Quiet, false},
    {"-q", Key::Quiet, false},
    {"--help", Key::Help, false},
    {"-h", Key::Help, false},
    {"--version", Key::Version, false},
};

const OptionName* FindOption(std::string_view name) {
    for (const OptionName& option : kOptionNames) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

ParseResult Fail(std::string message) {
    ParseResult result;
    result.error = std::move(message);
    return result;
}

// Applies one option with its value; returns an error sentence, empty when the option was taken.
std::string Apply(Options& options, Key key, const std::string& value) {
    // Spacing, angle, width and gap are stored as typed text and are not checked here. The run
    // checks them against the dialog's limits and refuses bad values with their own exit status.
    switch (key) {
        case Key::Spacing:
            options.dialog.spacingText = value;
            break;
        case Key::Angle:
            options.dialog.angleText = value;
            break;
        case Key::Width:
            options.dialog.widthText = value;
            break;
        case Key::Gap:
            options.dialog.gapText = value;
            break;
        case Key::Color: {
            const std::optional<int> code = ReadCode(value);
            // A text that ReadCode refuses becomes -1, the same as a code with no item in the
            // list, so both get the same message.
            const int index = code ? jww::ColorItemOfCode(*code) : -1;
            if (index < 0) {
                return "--color takes 0 (current colour), 1-9 or 101-356, not \"" + value + "\"";
            }
            options.dialog.colorIndex = index;
            break;
        }
        case Key::Linetype: {
            const std::optional<int> code = ReadCode(value);
            const int index = code ? jww::LtypeItemOfCode(*code) : -1;
            if (index < 0) {
                return "--linetype takes 0 (current line type), 1-9, 11-19 or 31-62, not \"" + value + "\"";
            }
            options.dialog.ltypeIndex = index;
            break;
        }
        case Key::Lines: {
            const std::optional<int> lines = ReadCode(value);
            // The bounds are app::kMinLinesPerGroup and app::kMaxLinesPerGroup, which the message
            // gives as 1 to 3.
            if (!lines || *lines < app::kMinLinesPerGroup || *lines > app::kMaxLinesPerGroup) {
                return "--lines takes 1, 2 or 3, not \"" + value + "\"";
            }
            options.dialog.lines = *lines;
            break;
        }
        case Key::Output:
            if (value.empty()) {
                return "--output needs a file name";
            }
            options.outputFile = value;
            break;
        case Key::Svg:
            if (value.empty()) {
                return "--svg needs a file name";
            }
            options.svgFile = value;
            break;
        case Key::RecolorStd:
            options.dialog.recolorStd = true;
            break;
        case Key::RecolorSxf:
            options.dialog.recolorSxf = true;
            break;
        case Key::Cross:
            options.dialog.cross = true;
            break;
        case Key::Outline:
            options.dialog.outline = true;
            break;
        case Key::Threads: {
            const std::optional<int> count = ReadCode(value);
            // Zero is refused here. When --threads is absent, options.threads keeps its default.
            if (!count || *count < 1 || *count > kMaxThreads) {
                return "--threads takes a number of threads from 1 to " + util::IntToText(kMaxThreads) + ", not \"" +
                       value + "\"";
            }
            options.threads = *count;
            break;
        }
        case Key::Quiet:
            options.quiet = true;
            break;
        case Key::Help:
            options.request = Request::Help;
            break;
        // Help outranks Version in either order: "--help --version" and "--version --help" both
        // end as Request::Help.
        case Key::Version:
            if (options.request != Request::Help) {
                options.request = Request::Version;
            }
            break;
    }
    return {};
}

// A preview in the place of the exchange file or of the result would overwrite the one with the other. The paths are
// compared resolved, so that "./x" and "x", or a link and its file, count as the same. An error sentence, empty when
// the preview has a place of its own.
std::string SvgPlaceError(const Options& options) {
    if (options.svgFile.empty()) {
        return {};
    }
    if (util::NameSamePlace(options.svgFile, options.exchangeFile)) {
        return "--svg \"" + options.svgFile + "\" is the exchange file; the preview needs a file of its own";
    }
    // With no --output, the result goes to the exchange file, which the test above already covers.
    if (!options.outputFile.empty() && util::NameSamePlace(options.svgFile, options.outputFile)) {
        return "--svg \"" + options.svgFile + "\" is the result file; the preview needs a file of its own";
    }
    return {};
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is one character long, so it counts as the file name, not an option. After
        // "--", every argument counts as a file name, even one beginning with '-'.
        const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!looksLikeOption) {
            if (haveFile) {
                // A second file name is refused rather than replacing the first.
                return Fail("only one exchange file may be given (\"" + arg + "\" is a second one)");
            }
            options.exchangeFile = arg;
            haveFile = true;
            continue;
        }
        // This is reached only while options are still read, so a second "--" after the first is
        // taken as a file name.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Only long options take an inline value. "-o=x" is looked up whole as the name "-o=x" and
        // reported as unknown.
        const bool inlineValue = arg.starts_with("--") && equals != std::string::npos;
        const std::string name = inlineValue ? arg.substr(0, equals) : arg;
        const OptionName* option = FindOption(name);
        if (option == nullptr) {
            return Fail("unknown option \"" + name + "\" (see --help)");
        }
        std::string value;
        if (option->takesValue) {
            if (inlineValue) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Fail(name + " needs a value");
            }
        } else if (inlineValue) {
            return Fail(name + " takes no value");
        }
        // A repeated option overwrites the earlier one: "--spacing 2 --spacing 3" keeps "3". Flags
        // stay set once given.
        if (std::string error = Apply(options, option->key, value); !error.empty()) {
            return Fail(std::move(error));
        }
    }
    // The check runs after the loop, so it sees the exchange and output files however the
    // arguments were ordered.
    if (std::string error = SvgPlaceError(options); !error.empty()) {
        return Fail(std::move(error));
    }
    ParseResult result;
    result.ok = true;
    result.options = std::move(options);
    return result;
}

// The ranges in the text are built from the same app constants the run checks against, so the help
// follows any change to those limits.
std::string UsageText() {
    return "Usage: hatsol-cli [OPTIONS] [FILE]\n"
           "Replaces the selected solids of a Jw_cad exchange file (default JWC_TEMP.TXT) by hatch lines.\n"
           "\n"
           "  --spacing TEXT   distance between hatch lines, " +
           util::RealToText(app::kMinSpacing) + " to " + util::RealToText(app::kMaxSpacing) +
           " (default 1)\n"
           "  --angle TEXT     direction of the hatch lines in degrees (default 0)\n"
           "  --width TEXT     line width, " +
           util::IntToText(app::kMinHatchWidth) + " for the current width, up to " +
           util::IntToText(app::kMaxHatchWidth) +
           " (default -1)\n"
           "  --color CODE     0 for the current colour (default), 1-9, or an SXF colour 101-356\n"
           "  --linetype CODE  0 for the current line type (default), 1-9, 11-19, or an SXF type 31-62\n"
           "  --recolor-std    hatch solids of colours 1-8 in --color too\n"
           "  --recolor-sxf    hatch solids of SXF colours in --color too\n"
           "  --lines N        hatch lines per group: 1 (default), 2 or 3\n"
           "  --gap TEXT       distance between the lines of a group, " +
           util::RealToText(app::kMinGap) + " to " + util::RealToText(app::kMaxGap) +
           ", with (N - 1) x gap below the\n"
           "                   spacing; used with --lines 2 or 3 (default 0.5)\n"
           "  --cross          cross hatch: a second direction at the angle + 90 degrees\n"
           "  --outline        draw each converted solid's outline as well\n"
           "  -o, --output PATH  write the result to PATH and leave FILE untouched\n"
           "  --svg PATH       also write a picture of the solids and their hatch (not to FILE or the result)\n"
           "  --threads N      hatch on N threads (default: one per core; 1: on the main thread alone)\n"
           "  -q, --quiet      no progress line (shown only on a terminal) and no note of unhatched solids\n"
           "  --help, --version\n"
           "\n"
           "Exit status: 0 written; 1 FILE unreadable, or the result or the preview not written; 2 usage error;\n"
           "3 spacing or gap rejected; 4 width rejected; 5 nothing to convert; 6 the selection holds block "
           "references;\n"
           "7 the spacing too small for the solids (too many hatch lines); 130 interrupted (Ctrl+C).\n"
           "Only status 0 writes anything, except a result whose preview then failed (status 1 says so).\n";
}

std::string VersionText() { return std::string("hatsol-cli ") + HATSOL_VERSION_TEXT + "\n"; }

}  // namespace hatsol::cli
