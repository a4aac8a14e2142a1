// The run of hatsol-cli on large generated drawings, against a floor: writing the hatch records of the same pieces
// with the standard library's number conversion and nothing else. Prints one Markdown table:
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
//          the geometry alone), then, best of N, time writing their hatch records (colour, "z1", line) with nothing
//          but std::to_chars and one buffered stream: the least any program pays for these bytes. The parent then
//          checks that the run's result ends with exactly the floor's bytes, and fails if it does not.
//   sweep: the sweep of another engine into memory, for --reference; its pieces must equal the current engine's.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/run/converted_solids.h"
#include "app/run/hatch_settings.h"
#include "app/run/run_pattern.h"
#include "app/run/transformation.h"
#include "drawing_generator.h"
#include "hatch/hatch.h"
#include "jww/entity_geometry.h"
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
    const hatch::SweepOutcome outcome =
        hatch::Hatch(hatsol::app::BuildHatchTargets(JG, settings), hatsol::app::MakeHatchPattern(JG, settings),
                     settings.engine, collector);
    if (outcome == hatch::SweepOutcome::DoesNotFit) return std::nullopt;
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

// ---- The floor: the hatch records from std::to_chars -----------------------------------------------------------

// One number of a record in the result file's form, from the standard library alone. to_chars rounds the exact
// value to 18 significant digits, ties to even: the first of the format's two roundings, and no dearer than the 15
// digits of a plain conversion (text_number_bench). The text rules then work on its characters: the 16th digit
// rounds the first 15 half up, trailing zeros go, fixed-point from 0.0001 up to below 1E15, "1.5E-7" outside, and
// zero of either sign is "0". A hatch record holds no infinity or NaN; the comparison with the run would show one.
char* FloorNumber(char* out, double value) {
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    std::array<char, 32> printed;
    const char* end =
        std::to_chars(printed.data(), printed.data() + printed.size(), value, std::chars_format::scientific, 17).ptr;
    const char* text = printed.data();
    if (*text == '-') *out++ = *text++;
    // text: "d.ddddddddddddddddde+xx", the power of ten of the first digit behind the "e".
    std::array<char, 15> digits;
    digits[0] = text[0];
    std::copy_n(text + 2, 14, digits.begin() + 1);
    int power = 0;
    std::from_chars(text + (text[20] == '+' ? 21 : 20), end, power);
    if (text[16] >= '5') {
        const auto notNine = std::find_if(digits.rbegin(), digits.rend(), [](char c) { return c != '9'; });
        std::fill(digits.rbegin(), notNine, '0');
        if (notNine == digits.rend()) {
            digits[0] = '1';
            ++power;
        } else {
            ++*notNine;
        }
    }
    const std::string_view kept(
        digits.data(),
        static_cast<std::size_t>(std::find_if(digits.rbegin(), digits.rend(), [](char c) { return c != '0'; }).base() -
                                 digits.begin()));
    if (power < -4 || power > 14) {
        *out++ = kept[0];
        if (kept.size() > 1) {
            *out++ = '.';
            out = std::copy(kept.begin() + 1, kept.end(), out);
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, power).ptr;
    }
    if (power < 0) {
        *out++ = '0';
        *out++ = '.';
        return std::copy(kept.begin(), kept.end(), std::fill_n(out, -power - 1, '0'));
    }
    const auto whole = static_cast<std::size_t>(power) + 1;
    if (kept.size() <= whole) return std::fill_n(std::copy(kept.begin(), kept.end(), out), whole - kept.size(), '0');
    out = std::copy_n(kept.begin(), whole, out);
    *out++ = '.';
    return std::copy(kept.begin() + static_cast<std::ptrdiff_t>(whole), kept.end(), out);
}

// Writes the hatch records of the pieces as the run writes them, into one buffered stream: a colour record where
// the colour changes (always for the first piece), "z1", and the line record unless its ends coincide. Answers
// whether the file was written.
bool WriteFloorRecords(const std::vector<Piece>& pieces, const std::string& path) {
    std::vector<char> streamBuffer(std::size_t{1} << 20);
    std::ofstream file;
    file.rdbuf()->pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
    file.open(path, std::ios::binary | std::ios::trunc);
    std::optional<int32_t> colour;
    std::array<char, 128> record;
    for (const Piece& piece : pieces) {
        if (piece.colour != colour) {
            colour = piece.colour;
            char* end = std::to_chars(record.data() + 2, record.data() + record.size(), piece.colour).ptr;
            record[0] = 'l';
            record[1] = 'c';
            *end++ = '\r';
            *end++ = '\n';
            file.write(record.data(), end - record.data());
        }
        file.write("z1\r\n", 4);
        if (hatsol::jww::PointsCoincide(piece.x1, piece.y1, piece.x2, piece.y2)) continue;
        char* end = record.data();
        for (const double value : {piece.x1, piece.y1, piece.x2, piece.y2}) {
            end = FloorNumber(end, value);
            *end++ = ' ';
        }
        end[-1] = '\r';
        *end++ = '\n';
        file.write(record.data(), end - record.data());
    }
    file.close();
    return !file.fail();
}

// The number of records from offset `from` of file b to its end when they equal the end of file a byte for byte;
// nothing when they do not.
std::optional<int64_t> RecordsAtTheEnd(const std::string& a, const std::string& b, uintmax_t from) {
    std::error_code error;
    const uintmax_t sizeA = fs::file_size(a, error);
    const uintmax_t sizeB = error ? 0 : fs::file_size(b, error);
    if (error || from > sizeB || sizeB - from > sizeA) return std::nullopt;
    std::ifstream fileA(a, std::ios::binary);
    std::ifstream fileB(b, std::ios::binary);
    fileA.seekg(static_cast<std::streamoff>(sizeA - (sizeB - from)));
    fileB.seekg(static_cast<std::streamoff>(from));
    std::vector<char> chunkA(std::size_t{1} << 20);
    std::vector<char> chunkB(chunkA.size());
    int64_t records = 0;
    for (uintmax_t left = sizeB - from; left > 0;) {
        const auto n = static_cast<std::streamsize>(std::min<uintmax_t>(left, chunkA.size()));
        if (!fileA.read(chunkA.data(), n) || !fileB.read(chunkB.data(), n)) return std::nullopt;
        if (!std::equal(chunkA.begin(), chunkA.begin() + n, chunkB.begin())) return std::nullopt;
        records += std::count(chunkB.begin(), chunkB.begin() + n, '\n');
        left -= static_cast<uintmax_t>(n);
    }
    return records;
}

// The number of the floor's records when the run's result ends with exactly its bytes; nothing when it does not.
// The run writes no colour record for the first piece when the last entity it wrote back before the hatch had that
// colour already, so the comparison may also begin at the line end of the floor's first record, a colour record.
std::optional<int64_t> FloorRecordsInRun(const std::string& runResult, const std::string& floorFile) {
    if (const std::optional<int64_t> records = RecordsAtTheEnd(runResult, floorFile, 0)) return records;
    std::ifstream file(floorFile, std::ios::binary);
    std::string first;
    if (!std::getline(file, first) || !first.starts_with("lc")) return std::nullopt;
    return RecordsAtTheEnd(runResult, floorFile, first.size());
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
    settings.engine.threads = threads;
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

// Prints the sweep seconds, the piece count and checksum, and the best floor seconds of `repeat`.
int ChildFloor(const std::string& drawing, const std::string& spacing, const std::string& floorFile, int repeat) {
    hatsol::jww::TJGdata JG;
    PieceCollector collector;
    const std::optional<double> sweepSeconds = CollectPieces("current", drawing, spacing, JG, collector);
    if (!sweepSeconds) return 1;
    double best = 0.0;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!WriteFloorRecords(collector.pieces, floorFile)) return 1;
        const double seconds = SecondsSince(start);
        best = i == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("%.6f %zu %016llx %.6f\n", *sweepSeconds, collector.pieces.size(),
                static_cast<unsigned long long>(collector.checksum), best);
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

// Measures one case and prints its table row; false when a child failed or the floor wrote other bytes than the run.
bool MeasureCase(const std::string& self, const Options& options, const Case& c) {
    const std::string name(c.name);
    const std::string spacing(c.spacing);
    const std::string drawing = (options.dir / ("hatsol_scale_" + name + ".txt")).string();
    const std::string result = (options.dir / ("hatsol_scale_" + name + "_result.txt")).string();
    const std::string floorFile = (options.dir / ("hatsol_scale_" + name + "_floor.txt")).string();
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
        RunChild(self, {"--child", "floor", drawing, spacing, floorFile, std::to_string(options.repeat)});
    if (!floor) return false;
    const std::optional<int64_t> floorRecords = FloorRecordsInRun(result, floorFile);
    if (!floorRecords) {
        std::fprintf(stderr, "scale_bench: case %s: the floor's records are not the end of the run's result\n",
                     name.c_str());
        return false;
    }
    const double sweepSeconds = Field(*floor, 0);
    const double pieces = Field(*floor, 1);
    const double floorSeconds = Field(*floor, 3);
    const auto records = static_cast<double>(*floorRecords);

    std::string row = "| " + name + " | " + Grouped(c.solids) + " | " + spacing + " | " + Grouped(pieces) + " | " +
                      Grouped(records) + " | " + Fixed(floorSeconds, 2) + " | " + Fixed(sweepSeconds, 2) + " |";
    for (const int k : {0, 1}) {
        // Appended piece by piece: GCC 12 sees a false overlap in " " + std::string here (-Wrestrict).
        for (const std::string& cell : {Fixed(runSeconds[k], 2), Grouped(pieces / runSeconds[k]),
                                        Fixed(runSeconds[k] / floorSeconds, 2), Fixed(peakMegabytes[k], 1)}) {
            row += ' ';
            row += cell;
            row += " |";
        }
    }
    if (options.reference) {
        const std::optional<ChildResult> reference =
            RunChild(self, {"--child", "sweep", "reference", drawing, spacing});
        if (!reference) return false;
        const bool same = reference->fields.size() == 3 && reference->fields[1] == floor->fields[1] &&
                          reference->fields[2] == floor->fields[2];
        for (const std::string& cell : {Fixed(Field(*reference, 0), 2), Fixed(Field(*reference, 0) / sweepSeconds, 2),
                                        std::string(same ? "yes" : "NO")}) {
            row += ' ';
            row += cell;
            row += " |";
        }
    }
    std::printf("%s\n", row.c_str());
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove(drawing, ignored);
    fs::remove(result, ignored);
    fs::remove(floorFile, ignored);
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
