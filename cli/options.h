#pragma once

// The command line of hatsol-cli: the dialog's values as options, the exchange file, and where the result and the
// preview go.

#include <string>
#include <vector>

#include "app/run/hatch_settings.h"

namespace hatsol::cli {

inline constexpr char kDefaultExchangeFile[] = "JWC_TEMP.TXT";

enum class Request { Run, Help, Version };

// Most threads --threads takes; more would only cost memory.
inline constexpr int kMaxThreads = 256;

struct Options {
    Request request = Request::Run;
    app::HatchDialogValues dialog = app::kFirstStartDialogValues;
    std::string exchangeFile = kDefaultExchangeFile;
    std::string outputFile;  // empty: replace the exchange file
    std::string svgFile;     // empty: no preview
    bool quiet = false;      // no progress display, also on a terminal, and no note of unhatched solids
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

std::string UsageText();
std::string VersionText();

}  // namespace hatsol::cli
