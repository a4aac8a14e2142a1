// The run of hatsol-cli on large generated drawings, against a floor: formatting and writing the same pieces
// without any geometry. Prints one Markdown table:
//   scale_bench [--cases NAME,NAME,...] [--repeat N] [--reference] [--dir DIR]
// Cases: mixed1k, mixed10k, mixed50k, circular10k, triangles200k (default: all). --repeat N keeps the best of N
// runs (default 1). --reference adds the sweep time of the frozen reference engine. Drawings and results are
// written into DIR (default: a folder of this invocation's own in the system's temporary folder, since several
// people may run it on one machine) and removed afterwards.
//
// Every measurement runs in a child process of its own (this program, started again with --child), so that the
// peak resident memory is that of one run and nothing else, and no run inherits another's heap:
//   run:   read the drawing, check, build the result and write it, exactly as hatsol-cli does (OpenExchangeFile,
//          RunTransformation); timed from before reading to after the exchange object is gone. Peak RSS comes from
//          the child's rusage. Each case
//          runs on one thread and on the default threads (one per core), against the same floor.
//   floor: read the drawing and collect the pieces of the sweep into memory (this sweep is timed too, as "sweep":
//          the geometry alone), then, best of N, time formatting every piece into a fresh command buffer (S_Col,
//          S_Attr(1), S_Line, the records and number form of the result) streamed into the file as the run's result
//          is (StreamResultTo, SaveTempFile).
//   sweep: the sweep of another engine into memory, for --reference; its pieces must equal the current engine's.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/hatch_settings.h"
#include "app/transformation.h"
#include "drawing_generator.h"
#include "hatch/hatch.h"
#include "jww/hatch_piece_commands.h"
#include "jww/jgdata.h"
#include "tests/reference_engine/sweep.h"
#include "util/file_ops.h"
#include "util/text_number.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hatsol::bench::DrawingKind;

struct Case {
    std::string_view name;
    DrawingKind kind;
    int32_t solids;
    std::string_view spacing;  // as typed into the dialog, in paper millimetres
};

constexpr Case kCases[] = {
    {"mixed1k", DrawingKind::Mixed, 1000, "0.5"},
    {"mixed10k", DrawingKind::Mixed, 10000, "0.5"},
    {"mixed50k", DrawingKind::Mixed, 50000, "0.5"},
    {"circular10k", DrawingKind::Circular, 10000, "0.2"},
    {"triangles200k", DrawingKind::Triangles, 200000, "0.1"},
};

// The hatch angle of every case: a slanted family, so that no line runs along the axis-parallel edges of the
// drawings.
constexpr std::string_view kAngle = "30";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Piece {
    int32_t colour;
    double x1;
    double y1;
    double x2;
    double y2;
};

// Keeps every piece, and a checksum of them so that two engines can be compared across processes.
class PieceCollector final : public hatsol::hatch::PieceSink, public reference_engine::PieceWriter {
public:
    void Receive(const hatsol::hatch::HatchPiece& piece) override {
        WritePiece(piece.colour, piece.x1, piece.y1, piece.x2, piece.y2);
    }
    void WritePiece(int32_t colour, double x1, double y1, double x2, double y2) override {
        pieces.push_back(Piece{colour, x1, y1, x2, y2});
        Mix(static_cast<uint64_t>(static_cast<uint32_t>(colour)));
        for (const double value : {x1, y1, x2, y2}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            Mix(bits);
        }
    }
    std::vector<Piece> pieces;
    uint64_t checksum = 14695981039346656037ull;  // FNV-1a over the pieces in output order

private:
    void Mix(uint64_t word) {
        for (int byte = 0; byte < 8; ++byte) {
            checksum = (checksum ^ ((word >> (8 * byte)) & 0xFF)) * 1099511628211ull;
        }
    }
};

// A sweep engine: sweeps the hatch lines of the drawing across the solids, handing every piece to the collector.
// Returns the seconds of the sweep, preparation included, or nothing when the sweep does not fit.
using SweepFunction = std::optional<double> (*)(const hatsol::jww::TJGdata&, const hatsol::app::HatchSettings&,
                                                PieceCollector&);

std::optional<double> CurrentSweep(const hatsol::jww::TJGdata& JG, const hatsol::app::HatchSettings& settings,
                                   PieceCollector& collector) {
    namespace hatch = hatsol::hatch;
    const auto begin = std::chrono::steady_clock::now();
    if (hatch::HatchSelection(JG, settings, collector) == hatch::SweepOutcome::DoesNotFit) return std::nullopt;
    return SecondsSince(begin);
}

std::optional<double> ReferenceSweep(const hatsol::jww::TJGdata& JG, const hatsol::app::HatchSettings& settings,
                                     PieceCollector& collector) {
    const auto begin = std::chrono::steady_clock::now();
    reference_engine::HatchWork work;
    const reference_engine::SweepStart start =
        reference_engine::PrepareSweep(JG, work, settings.Spacing, settings.Angle);
    if (!start.fits) return std::nullopt;
    reference_engine::RunSweep(JG, work, collector, start, settings.Spacing, settings.Angle, settings.HatchCol,
                               settings.RecolorStd, settings.RecolorSxf);
    return SecondsSince(begin);
}

struct Engine {
    std::string_view name;
    SweepFunction sweep;
};

// The engine the program runs, and the frozen copy of the original one that speed work is checked against.
constexpr Engine kEngines[] = {
    {"current", &CurrentSweep},
    {"reference", &ReferenceSweep},
};

std::optional<SweepFunction> FindEngine(std::string_view name) {
    for (const Engine& engine : kEngines) {
        if (engine.name == name) return engine.sweep;
    }
    return std::nullopt;
}

hatsol::app::HatchDialogValues DialogFor(const std::string& spacing) {
    hatsol::app::HatchDialogValues values;
    values.spacingText = spacing;
    values.angleText = std::string(kAngle);
    return values;
}

hatsol::app::HatchSettings SettingsFor(const hatsol::jww::TJGdata& JG, const std::string& spacing,
                                       int32_t threads = 0) {
    hatsol::app::HatchSettings settings = hatsol::app::MakeHatchSettings(JG, DialogFor(spacing));
    settings.Threads = threads;
    return settings;
}

// ---- Child processes: each prints one line of numbers on stdout ------------------------------------------------

// Prints the seconds of one whole run on the given threads (0: the default).
int ChildRun(const std::string& drawing, const std::string& spacing, const std::string& result, int32_t threads) {
    const auto start = std::chrono::steady_clock::now();
    bool written = false;
    {
        hatsol::jww::TJGdata JG;
        written = hatsol::app::OpenExchangeFile(JG, drawing) == hatsol::app::RunOutcome::Passed &&
                  hatsol::app::RunTransformation(JG, DialogFor(spacing), result, nullptr, nullptr, threads) ==
                      hatsol::app::RunOutcome::Written;
    }
    const double seconds = SecondsSince(start);
    if (!written) return 1;
    std::printf("%.6f\n", seconds);
    return 0;
}

// Reads the drawing and sweeps it with the engine into a collector; prints nothing.
std::optional<double> CollectPieces(const std::string& engineName, const std::string& drawing,
                                    const std::string& spacing, hatsol::jww::TJGdata& JG, PieceCollector& collector) {
    const std::optional<SweepFunction> sweep = FindEngine(engineName);
    if (!sweep) return std::nullopt;
    JG.OpenTempFile(drawing);
    JG.S_Init();
    return (*sweep)(JG, SettingsFor(JG, spacing), collector);
}

// Prints the sweep seconds, the piece count and checksum of the engine.
int ChildSweep(const std::string& engineName, const std::string& drawing, const std::string& spacing) {
    hatsol::jww::TJGdata JG;
    PieceCollector collector;
    const std::optional<double> sweepSeconds = CollectPieces(engineName, drawing, spacing, JG, collector);
    if (!sweepSeconds) return 1;
    std::printf("%.6f %zu %016llx\n", *sweepSeconds, collector.pieces.size(),
                static_cast<unsigned long long>(collector.checksum));
    return 0;
}

// Prints the sweep seconds, the piece count and checksum, the best floor seconds of `repeat` and the number of
// records the floor wrote.
int ChildFloor(const std::string& drawing, const std::string& spacing, const std::string& result, int repeat) {
    hatsol::jww::TJGdata JG;
    PieceCollector collector;
    const std::optional<double> sweepSeconds = CollectPieces("current", drawing, spacing, JG, collector);
    if (!sweepSeconds) return 1;
    double best = 0.0;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bool written = false;
        {
            hatsol::jww::TJGdata out;
            out.MojiCode = JG.MojiCode;  // the result's encoding follows the drawing's
            out.S_Init();
            // Streamed to the file as the run's result is, so that the floor pays no more for its buffer.
            if (!out.StreamResultTo(result)) return 1;
            for (const Piece& piece : collector.pieces) {
                hatsol::jww::WriteHatchPiece(out, piece.colour, piece.x1, piece.y1, piece.x2, piece.y2);
            }
            written = out.SaveTempFile(result);
        }
        const double seconds = SecondsSince(start);
        if (!written) return 1;
        best = i == 0 ? seconds : std::min(best, seconds);
    }
    // Records counted in the written file: the buffer's own form is the writer's business.
    const std::optional<std::string> bytes = hatsol::util::ReadFileBytes(result);
    if (!bytes) return 1;
    const auto records = std::count(bytes->begin(), bytes->end(), '\n');
    std::printf("%.6f %zu %016llx %.6f %lld\n", *sweepSeconds, collector.pieces.size(),
                static_cast<unsigned long long>(collector.checksum), best, static_cast<long long>(records));
    return 0;
}

// ---- The parent ----------------------------------------------------------------------------------------------

struct ChildResult {
    std::vector<std::string> fields;  // the child's line, split at blanks
    double peakMegabytes = 0.0;
};

// Runs this program again with args, waits for it and returns its line and peak resident memory; nothing when it
// could not be started or failed.
std::optional<ChildResult> RunChild(const std::string& self, const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> argvStrings{self};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    ChildResult result;
    std::istringstream words(output);
    for (std::string word; words >> word;) result.fields.push_back(word);
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return result;
}

double Field(const ChildResult& result, std::size_t i) {
    return i < result.fields.size() ? hatsol::util::TextToReal(result.fields[i]) : 0.0;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A whole number with thousands separated by commas.
std::string Grouped(double value) {
    const std::string digits = Fixed(value, 0);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

struct Options {
    std::vector<const Case*> cases;
    int repeat = 1;
    bool reference = false;
    fs::path dir;  // empty: a folder of its own, made and removed by main
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--reference") {
            options.reference = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--repeat") {
            options.repeat = hatsol::util::TextToInt(value);
            if (options.repeat < 1) return std::nullopt;
        } else if (option == "--dir") {
            options.dir = value;
        } else if (option == "--cases") {
            std::istringstream names(value);
            for (std::string name; std::getline(names, name, ',');) {
                const auto found =
                    std::find_if(std::begin(kCases), std::end(kCases), [&](const Case& c) { return c.name == name; });
                if (found == std::end(kCases)) return std::nullopt;
                options.cases.push_back(found);
            }
        } else {
            return std::nullopt;
        }
    }
    if (options.cases.empty()) {
        for (const Case& c : kCases) options.cases.push_back(&c);
    }
    return options;
}

// Measures one case and prints its table row; false when a child failed.
bool MeasureCase(const std::string& self, const Options& options, const Case& c) {
    const std::string name(c.name);
    const std::string spacing(c.spacing);
    const std::string drawing = (options.dir / ("hatsol_scale_" + name + ".txt")).string();
    const std::string result = (options.dir / ("hatsol_scale_" + name + "_result.txt")).string();
    hatsol::bench::DrawingParams params;
    params.kind = c.kind;
    params.solids = c.solids;
    if (!hatsol::util::ReplaceFileAtomically(drawing, hatsol::bench::GenerateDrawing(params))) return false;

    // One thread, then the default (one per core).
    double runSeconds[2] = {0.0, 0.0};
    double peakMegabytes[2] = {0.0, 0.0};
    for (const int threads : {1, 0}) {
        const int k = threads == 1 ? 0 : 1;
        for (int i = 0; i < options.repeat; ++i) {
            const std::optional<ChildResult> run =
                RunChild(self, {"--child", "run", drawing, spacing, result, std::to_string(threads)});
            if (!run) return false;
            runSeconds[k] = i == 0 ? Field(*run, 0) : std::min(runSeconds[k], Field(*run, 0));
            peakMegabytes[k] = std::max(peakMegabytes[k], run->peakMegabytes);
        }
    }
    const std::optional<ChildResult> floor =
        RunChild(self, {"--child", "floor", drawing, spacing, result, std::to_string(options.repeat)});
    if (!floor) return false;
    const double sweepSeconds = Field(*floor, 0);
    const double pieces = Field(*floor, 1);
    const double floorSeconds = Field(*floor, 3);
    const double records = Field(*floor, 4);

    std::string row = "| " + name + " | " + Grouped(c.solids) + " | " + spacing + " | " + Grouped(pieces) + " | " +
                      Grouped(records) + " | " + Fixed(floorSeconds, 2) + " | " + Fixed(sweepSeconds, 2) + " |";
    for (const int k : {0, 1}) {
        row += " " + Fixed(runSeconds[k], 2) + " | " + Grouped(pieces / runSeconds[k]) + " | " +
               Fixed(runSeconds[k] / floorSeconds, 2) + " | " + Fixed(peakMegabytes[k], 1) + " |";
    }
    if (options.reference) {
        const std::optional<ChildResult> reference =
            RunChild(self, {"--child", "sweep", "reference", drawing, spacing});
        if (!reference) return false;
        const bool same = reference->fields.size() == 3 && reference->fields[1] == floor->fields[1] &&
                          reference->fields[2] == floor->fields[2];
        row += " " + Fixed(Field(*reference, 0), 2) + " | " + Fixed(Field(*reference, 0) / sweepSeconds, 2) + " | " +
               (same ? "yes" : "NO") + " |";
    }
    std::printf("%s\n", row.c_str());
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove(drawing, ignored);
    fs::remove(result, ignored);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: scale_bench [--cases NAME,...] [--repeat N] [--reference] [--dir DIR]\ncases:");
    for (const Case& c : kCases) std::fprintf(stderr, " %.*s", static_cast<int>(c.name.size()), c.name.data());
    std::fprintf(stderr, "\n");
    return 2;
}

int RunChildMode(int argc, char** argv) {
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (args.size() == 5 && args[0] == "run") {
        return ChildRun(args[1], args[2], args[3], hatsol::util::TextToInt(args[4]));
    }
    if (args.size() == 5 && args[0] == "floor") {
        return ChildFloor(args[1], args[2], args[3], std::max(1, hatsol::util::TextToInt(args[4])));
    }
    if (args.size() == 4 && args[0] == "sweep") return ChildSweep(args[1], args[2], args[3]);
    return 2;
}

// Prints the table: its header, then one row per case as it is measured. Returns the exit status.
int MeasureCases(const std::string& self, const Options& options) {
    std::printf(
        "Angle %.*s degrees; best of %d; times in seconds; peak RSS of the run in MiB; runs on 1 thread and on the "
        "default %u (one per core).\n\n",
        static_cast<int>(kAngle.size()), kAngle.data(), options.repeat,
        std::max(1U, std::thread::hardware_concurrency()));
    std::string header =
        "| case | solids | spacing | pieces | records | floor s | sweep s | run s 1 thread | pieces/s | run/floor | "
        "peak RSS MiB | run s default | pieces/s | run/floor | peak RSS MiB |";
    std::string rule = "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|";
    if (options.reference) {
        header += " reference sweep s | reference/sweep | same pieces |";
        rule += "--:|--:|:-:|";
    }
    std::printf("%s\n%s\n", header.c_str(), rule.c_str());
    std::fflush(stdout);
    for (const Case* c : options.cases) {
        if (!MeasureCase(self, options, *c)) {
            std::fprintf(stderr, "scale_bench: case %.*s failed\n", static_cast<int>(c->name.size()), c->name.data());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--child") return RunChildMode(argc, argv);
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return Usage();
    std::error_code error;
    const std::string self = fs::read_symlink("/proc/self/exe", error).string();
    if (error) {
        std::fprintf(stderr, "scale_bench: cannot find its own executable\n");
        return 1;
    }
    Options settings = *options;
    const bool ownDir = settings.dir.empty();
    if (ownDir) {
        settings.dir = fs::temp_directory_path() / ("hatsol_scale_" + std::to_string(getpid()));
        if (!fs::create_directory(settings.dir, error)) {
            std::fprintf(stderr, "scale_bench: cannot make %s\n", settings.dir.string().c_str());
            return 1;
        }
    }
    const int status = MeasureCases(self, settings);
    if (ownDir) fs::remove_all(settings.dir, error);
    return status;
}
