// The work of one run on large generated drawings: write back what stays, sweep the hatch lines across every solid,
// write the result file. Reports hatch lines per second (lines of the family stepped across the box), pieces per
// second (line records written) and the peak resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "app/hatch_settings.h"
#include "app/run.h"
#include "drawing_generator.h"
#include "hatch/hatch_work.h"
#include "hatch/sweep.h"
#include "jww/jgdata.h"
#include "util/crmath.h"
#include "util/file_ops.h"

namespace {

namespace fs = std::filesystem;

hatsol::jww::TJGdata ReadDrawing(const hatsol::bench::DrawingParams& params) {
    const fs::path path = fs::temp_directory_path() / ("hatsol_bench_" + std::to_string(params.solids) + ".txt");
    hatsol::util::ReplaceFileAtomically(path.string(), hatsol::bench::GenerateDrawing(params));
    hatsol::jww::TJGdata JG;
    JG.OpenTempFile(path.string());
    JG.S_Init();
    fs::remove(path);
    return JG;
}

// Lines of the family that meet the box: the box corners projected onto the normal of the hatch direction,
// counted in whole spacings from the start line.
double SweepLineCount(const hatsol::jww::TJGdata& JG, const hatsol::app::HatchSettings& settings) {
    hatsol::hatch::HatchWork work;
    const hatsol::hatch::SweepStart start = hatsol::hatch::PrepareSweep(JG, work, settings.Spacing, settings.Angle);
    const double nx = -hatsol::crmath::sin(settings.Angle);
    const double ny = hatsol::crmath::cos(settings.Angle);
    double low = INFINITY;
    double high = -INFINITY;
    for (const double x : {work.MinWx, work.MaxWx}) {
        for (const double y : {work.MinWy, work.MaxWy}) {
            const double t = (x - start.Sx) * nx + (y - start.Sy) * ny;
            low = std::min(low, t);
            high = std::max(high, t);
        }
    }
    return std::floor(high / settings.Spacing) - std::ceil(low / settings.Spacing) + 1.0;
}

// The line records of the result file from line `first` on, where the sweep's output begins. The sweep writes
// colour records, "z1" and line records.
double CountPieces(const std::string& path, int32_t first) {
    std::ifstream file(path, std::ios::binary);
    std::string record;
    double pieces = 0.0;
    for (int32_t i = 0; std::getline(file, record); ++i) {
        if (!record.empty() && record.back() == '\r') record.pop_back();
        if (i >= first && record != "z1" && !record.starts_with("lc")) pieces += 1.0;
    }
    return pieces;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_Run(benchmark::State& state) {
    hatsol::bench::DrawingParams params;
    params.solids = static_cast<int32_t>(state.range(0));
    hatsol::app::HatchSettings settings;
    settings.Spacing = static_cast<double>(state.range(1)) / 10.0;
    settings.Angle = 30.0 / 180.0 * std::numbers::pi;
    const hatsol::jww::TJGdata drawing = ReadDrawing(params);
    const std::string result = (fs::temp_directory_path() / "hatsol_bench_result.txt").string();

    double pieces = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        hatsol::jww::TJGdata JG = drawing;
        state.ResumeTiming();
        // As a run does: the result streams into the file while the sweep produces it.
        JG.StreamResultTo(result);
        const auto first = hatsol::app::BuildResultCommands(JG, settings);
        JG.SaveTempFile(result);
        state.PauseTiming();
        pieces = CountPieces(result, first.value_or(JG.t_MemN));
        state.ResumeTiming();
    }
    fs::remove(result);
    const double lines = SweepLineCount(drawing, settings);
    state.counters["hatch_lines"] = lines;
    state.counters["pieces"] = pieces;
    state.counters["hatch_lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pieces/s"] = benchmark::Counter(pieces, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

// Solids, spacing in tenths of a millimetre.
BENCHMARK(BM_Run)
    ->Args({500, 10})
    ->Args({2000, 10})
    ->Args({5000, 10})
    ->Args({2000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
