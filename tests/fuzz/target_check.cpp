// The run's result written to every kind of target a path can name, in a private folder: only a regular file, also
// one reached through symbolic links, is ever replaced; everything else is refused with nothing in the folder changed.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/run/hatch_settings.h"
#include "app/run/run.h"
#include "app/run/transformation.h"
#include "checks.h"
#include "run_budget.h"
#include "tests/special_files.h"
#include "tests/temp_folder.h"
#include "util/atomic_file_writer.h"
#include "util/file_ops.h"

namespace hatsol::fuzz {

namespace {

namespace fs = std::filesystem;

// What the chain of links ends in.
enum class TargetEnd { File, Missing, Fifo, Socket, Folder, Loop };

// Longer chains add nothing but time; the writer follows many more.
constexpr std::size_t kMaxLinks = 8;

constexpr std::string_view kOldContent = "the file before the run\r\n";

struct TargetInput {
    TargetEnd end = TargetEnd::File;
    std::string links;  // one letter per link: r relative, a absolute; upper case puts the next node in "d"
    std::string_view drawing;
};

std::optional<TargetEnd> EndOfWord(std::string_view word) {
    constexpr std::pair<std::string_view, TargetEnd> kWords[] = {
        {"file", TargetEnd::File},     {"missing", TargetEnd::Missing}, {"fifo", TargetEnd::Fifo},
        {"socket", TargetEnd::Socket}, {"folder", TargetEnd::Folder},   {"loop", TargetEnd::Loop},
    };
    for (const auto& [name, end] : kWords) {
        if (word == name) return end;
    }
    return std::nullopt;
}

// The first line: the end's word, a blank and the link letters (other characters are passed over). A loop needs a
// link and gets one when none is given.
std::optional<TargetInput> SplitInput(std::string_view bytes) {
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, lineEnd);
    const std::size_t blank = line.find(' ');
    const std::optional<TargetEnd> end = EndOfWord(line.substr(0, blank));
    if (!end) return std::nullopt;
    TargetInput input;
    input.end = *end;
    if (blank != std::string_view::npos) {
        for (const char c : line.substr(blank + 1)) {
            if ((c == 'r' || c == 'a' || c == 'R' || c == 'A') && input.links.size() < kMaxLinks) input.links += c;
        }
    }
    if (input.end == TargetEnd::Loop && input.links.empty()) input.links.push_back('r');
    input.drawing = bytes.substr(lineEnd + 1);
    return input;
}

// The nodes of the chain: node 0 is the path the run writes to, each link k leads to node k + 1 (a loop's last link
// back to node 0), and the last node is the end.
class TargetChain {
public:
    TargetChain(const fs::path& root, std::string links) : root_(root), links_(std::move(links)) {}

    std::string Node(std::size_t k) const { return (root_ / Folder(k) / NodeName(k)).string(); }
    std::size_t EndNode() const { return links_.size(); }

    // Makes the links and the end; false when the system refuses one.
    bool Make(TargetEnd end) const {
        std::error_code error;
        fs::create_directory(root_ / "d", error);
        if (error) return false;
        for (std::size_t k = 0; k < links_.size(); ++k) {
            const std::size_t next = end == TargetEnd::Loop && k + 1 == links_.size() ? 0 : k + 1;
            fs::create_symlink(LinkText(k, next), Node(k), error);
            if (error) return false;
        }
        const std::string path = Node(EndNode());
        switch (end) {
            case TargetEnd::File: {
                std::ofstream file(path, std::ios::binary);
                file << kOldContent;
                return static_cast<bool>(file.flush());
            }
            case TargetEnd::Fifo:
                return testing::MakeSpecialFile(testing::SpecialFile::Fifo, path);
            case TargetEnd::Socket:
                return testing::MakeSpecialFile(testing::SpecialFile::Socket, path);
            case TargetEnd::Folder:
                return fs::create_directory(path, error);
            case TargetEnd::Missing:
            case TargetEnd::Loop:
                return true;
        }
        return false;
    }

private:
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release builds.
    static std::string NodeName(std::size_t k) {
        std::string name = "n";
        name += std::to_string(k);
        return name;
    }
    // Node 0 is in the root; a node after an upper-case link is in "d".
    std::string Folder(std::size_t k) const {
        return k > 0 && k <= links_.size() && (links_[k - 1] == 'R' || links_[k - 1] == 'A') ? "d" : "";
    }
    std::string LinkText(std::size_t from, std::size_t to) const {
        const char kind = links_[from];
        if (kind == 'a' || kind == 'A') return Node(to);
        const std::string fromFolder = Folder(from);
        const std::string toFolder = Folder(to);
        if (fromFolder == toFolder) return NodeName(to);
        return (fs::path(fromFolder.empty() ? "d" : "..") / NodeName(to)).string();
    }

    fs::path root_;
    std::string links_;
};

// One entry of a folder as seen without following links.
struct Entry {
    fs::file_type type = fs::file_type::none;
    std::string content;  // a regular file's bytes, a link's text
    bool operator==(const Entry&) const = default;
};

using Snapshot = std::map<std::string, Entry>;

// Everything under root by path; nothing when a part cannot be read. A pipe is never opened.
std::optional<Snapshot> Take(const fs::path& root) {
    Snapshot snapshot;
    std::error_code error;
    fs::recursive_directory_iterator it(root, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        Entry entry;
        entry.type = it->symlink_status(error).type();
        if (error) return std::nullopt;
        if (entry.type == fs::file_type::symlink) {
            entry.content = fs::read_symlink(it->path(), error).string();
        } else if (entry.type == fs::file_type::regular) {
            const std::optional<std::string> bytes = util::ReadFileBytes(it->path().string());
            if (!bytes) return std::nullopt;
            entry.content = *bytes;
        }
        snapshot[it->path().string()] = entry;
    }
    if (error) return std::nullopt;
    return snapshot;
}

// The first path where two snapshots differ, for the message.
std::string FirstDifference(const Snapshot& before, const Snapshot& after) {
    for (const auto& [path, entry] : before) {
        const auto found = after.find(path);
        if (found == after.end()) return path + " is gone";
        if (found->second.type != entry.type) return path + " changed its kind";
        if (found->second.content != entry.content) return path + " changed its content";
    }
    for (const auto& [path, entry] : after) {
        if (!before.contains(path)) return path + " appeared";
    }
    return "nothing";
}

// Why a write into a chain ending so must be refused; None when it must be written.
util::WriteError Refusal(TargetEnd end, bool linked) {
    switch (end) {
        case TargetEnd::File:
            return util::WriteError::None;
        case TargetEnd::Missing:
            return linked ? util::WriteError::BrokenLink : util::WriteError::None;
        case TargetEnd::Fifo:
        case TargetEnd::Socket:
            return util::WriteError::NotRegularFile;
        case TargetEnd::Folder:
            return util::WriteError::NotAFile;
        case TargetEnd::Loop:
            return util::WriteError::BrokenLink;
    }
    return util::WriteError::None;
}

// The bytes the run writes, made in memory from a copy of the drawing: nothing when it writes none.
std::optional<std::string> ResultBytes(jww::TJGdata JG, const app::HatchSettings& settings, const std::string& path) {
    if (!app::BuildResultCommands(JG, settings) || !JG.SaveTempFile(path)) return std::nullopt;
    return util::ReadFileBytes(path);
}

}  // namespace

std::string CheckTarget(std::string_view bytes) {
    const std::optional<TargetInput> input = SplitInput(bytes);
    if (!input) return {};
    const testing::TempFolder folder("hatsol-fuzz-target");
    if (folder.Path().empty()) return "no temporary folder for the input";
    jww::TJGdata JG;
    app::OpenExchangeFile(JG, folder.Write("drawing.txt", input->drawing));
    const app::HatchDialogValues& values = app::kFirstStartDialogValues;
    const bool runs = app::CheckTransformation(JG, values) == app::RunOutcome::Passed;
    app::HatchSettings settings = app::MakeHatchSettings(JG, values);
    settings.engine.threads = 1;
    if (runs && !RunFitsFuzzBudget(JG, settings)) return {};
    std::string result;
    if (runs) {
        const std::optional<std::string> written = ResultBytes(JG, settings, folder.File("result.txt"));
        if (!written) return "the run passed its check but wrote nothing in memory";
        result = *written;
    }

    const fs::path root = folder.Path() / "target";
    std::error_code error;
    fs::create_directory(root, error);
    const TargetChain chain(root, input->links);
    if (error || !chain.Make(input->end)) return "the target could not be made";
    const std::optional<Snapshot> before = Take(root);
    if (!before) return "the folder could not be read before the run";

    const app::RunOutcome outcome = app::RunTransformation(JG, values, chain.Node(0), nullptr, nullptr, 1);
    const std::optional<Snapshot> after = Take(root);
    if (!after) return "the folder could not be read after the run";
    const util::WriteError refusal = Refusal(input->end, !input->links.empty());
    if (outcome == app::RunOutcome::Written) {
        if (refusal != util::WriteError::None) {
            return "a target that must be refused (" + std::string(util::WriteErrorText(refusal)) + ") was written";
        }
        Snapshot expected = *before;
        expected[chain.Node(chain.EndNode())] = Entry{fs::file_type::regular, result};
        if (*after != expected)
            return "the written folder differs from the expected one: " + FirstDifference(expected, *after);
        return {};
    }
    if (*after != *before) return "a run that wrote nothing changed the folder: " + FirstDifference(*before, *after);
    if (!runs) return {};
    if (outcome != app::RunOutcome::WriteFailed) return "a run that passed its check was not written and did not fail";
    if (JG.ResultWriteError() != refusal) {
        return "the write was refused because " + std::string(util::WriteErrorText(JG.ResultWriteError())) +
               ", expected: " + std::string(util::WriteErrorText(refusal));
    }
    return {};
}

}  // namespace hatsol::fuzz
