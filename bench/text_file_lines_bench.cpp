// Reading a file line by line, a piece at a time, on one line without any line break (the worst case: every piece
// read must be searched for a break) against the same bytes in short lines. The throughput must stay flat as the
// line grows: the reader is linear in the file's size. The line limit is raised past the longest line.
//   text_file_lines_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "util/text_file_lines.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A folder of this invocation's own in the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "hatsol-text-lines-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Writes size bytes of digits, with a CR LF after every lineLength bytes (none when lineLength is 0).
std::string WriteFile(const fs::path& folder, std::size_t size, std::size_t lineLength) {
    const std::string path = (folder / ("text-" + std::to_string(size) + "-" + std::to_string(lineLength))).string();
    std::string block(kMiB, '7');
    if (lineLength > 0) {
        for (std::size_t at = lineLength; at + 2 <= block.size(); at += lineLength + 2) block.replace(at, 2, "\r\n");
    }
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < size; written += block.size()) file << block;
    return path;
}

void ReadLines(benchmark::State& state, std::size_t lineLength) {
    const ScratchFolder folder;
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
    const std::string path = WriteFile(folder.Path(), size, lineLength);
    for (auto _ : state) {
        hatsol::util::TextFileLines lines(hatsol::util::TextFileLines::kPieceSize, 2 * size);
        if (!lines.Open(path)) state.SkipWithError("cannot open the file");
        std::size_t bytes = 0;
        for (std::string_view line; lines.NextLine(line);) bytes += line.size();
        benchmark::DoNotOptimize(bytes);
        if (lines.Failed()) state.SkipWithError("the lines stopped early");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void OneLine(benchmark::State& state) { ReadLines(state, 0); }
void ShortLines(benchmark::State& state) { ReadLines(state, 62); }

}  // namespace

BENCHMARK(OneLine)->Arg(4)->Arg(16)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ShortLines)->Arg(4)->Arg(16)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
