// Writes a large exchange file for trying hatsol-cli or hatsol.exe on thousands of solids:
//   gen_drawing [--kind mixed|circular|triangles] [--solids N] [--width MM] [--height MM] [--seed S] [-o FILE]
// (defaults: mixed, 2000 solids over 400 x 300 mm, seed 1, JWC_TEMP.TXT)

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "drawing_generator.h"
#include "util/file_ops.h"
#include "util/text_number.h"

// Reads options only as pairs of flag and value and fills DrawingParams. It checks the sizes, then
// writes the generated text. Exit code 2 means bad arguments and 1 a failed write.
int main(int argc, char** argv) {
    hatsol::bench::DrawingParams params;
    std::string output = "JWC_TEMP.TXT";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Every option takes a value, so a flag in last place is rejected before any value is
        // read.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gen_drawing: %s needs a value\n", argv[i]);
            return 2;
        }
        // i moves past the value here, so the unknown-option message reads the flag back at argv[i
        // - 1].
        const std::string value = argv[++i];
        if (option == "--kind") {
            const std::optional<hatsol::bench::DrawingKind> kind = hatsol::bench::DrawingKindFromName(value);
            if (!kind) {
                std::fprintf(stderr, "gen_drawing: --kind is mixed, circular or triangles\n");
                return 2;
            }
            params.kind = *kind;
        } else if (option == "--solids") {
            params.solids = hatsol::util::TextToInt(value);
        } else if (option == "--width") {
            params.width = hatsol::util::TextToReal(value);
        } else if (option == "--height") {
            params.height = hatsol::util::TextToReal(value);
        } else if (option == "--seed") {
            // A negative seed wraps to a large unsigned number, which still gives a deterministic
            // drawing.
            params.seed = static_cast<uint64_t>(hatsol::util::TextToInt(value));
        } else if (option == "-o") {
            output = value;
        } else {
            std::fprintf(stderr, "gen_drawing: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }
    // The negated comparisons also reject NaN, which fails every comparison.
    if (params.solids <= 0 || !(params.width > 0.0) || !(params.height > 0.0)) {
        std::fprintf(stderr, "gen_drawing: --solids, --width and --height must be positive\n");
        return 2;
    }
    // The whole drawing is built in memory before the output file is touched.
    if (!hatsol::util::ReplaceFileAtomically(output, hatsol::bench::GenerateDrawing(params))) {
        std::fprintf(stderr, "gen_drawing: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %d solids\n", output.c_str(), params.solids);
    return 0;
}
