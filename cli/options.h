#pragma once

// The command line of hatsol-cli: the dialog's values as options, the exchange file, and where the result and the
// preview go.

#include <string>
#include <vector>

#include "app/hatch_settings.h"

namespace hatsol::cli {

inline constexpr char kDefaultExchangeFile[] = "JWC_TEMP.TXT";

enum class Request { Run, Help, Version };

// Most threads --threads takes; more would only cost memory.
inline constexpr int kMaxThreads = 256;

struct Options {
    Request request = Request::Run;
    app::HatchDialogValues dialog{"1", "0", 0, 0, "-1", false, false};
    std::string exchangeFile = kDefaultExchangeFile;
    std::string outputFile;  // empty: replace the exchange file
    std::string svgFile;     // empty: no preview
    bool quiet = false;      // no progress display, also on a terminal
    int threads = 0;         // threads of the sweep; 0: one per core
};

struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // one plain sentence when !ok
};

// Reads the arguments after the program name. Options take their value as the next argument or after "=" in the
// same one ("--spacing=2"); "--" ends the options. --color and --linetype take the code that Jw_cad shows (0 for
// the drawing's current value) and select the dialog list item of that code.
ParseResult ParseOptions(const std::vector<std::string>& args);

// Index of the colour list item whose colour code is code: 0 the current colour, 1..9 the pen colours, 101..356
// the SXF colours. -1 for any other code.
int ColorIndexOfCode(int code);

// Index of the line type list item whose code is code: 0 the current line type, 1..9, 11..19, 31..62. -1 for
// any other code (10 has no item).
int LtypeIndexOfCode(int code);

std::string UsageText();
std::string VersionText();

}  // namespace hatsol::cli
