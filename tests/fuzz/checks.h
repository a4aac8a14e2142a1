#pragma once

// The properties that the fuzz harnesses check. Each check feeds one input to one part of the program and answers
// what went wrong, or an empty text when nothing did. Crashes and undefined behaviour are left to the sanitizers.
// The libFuzzer harnesses and the regression test of the normal suite call the same checks, so a reproducer that
// a harness found runs in every build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run/pattern_file.h"
#include "jww/jgdata.h"

namespace hatsol::fuzz {

// The exchange file reader on the raw bytes of a file: the lists and the selection order agree, every text is
// valid UTF-8, and the UTF-8 byte-order mark alone sets MojiCode.
std::string CheckReader(std::string_view bytes);

// The whole confirmed run on raw bytes. The first line holds the dialog's values, separated by "|": spacing,
// angle and width texts, the colour and line type list indexes and the two rules as a number (bit 0 the pen
// colours, bit 1 the SXF colours), optionally followed by the lines per group, the gap text and the cross hatch and
// outline switches (0 or 1); the rest is the exchange file. Inputs the dialog would refuse stop there, as
// do sweeps too long for a fuzzing budget. The result must hold no NaN or infinity in its numbers (nor as a
// dimension length that fits a double), and it must read back with the reader, line for line. It starts with "hd",
// and nothing that "hd" deletes is lost (WriteBackFault over the part before the hatch lines); the hatch part holds
// exactly the sweep's pieces, each of a converted solid.
std::string CheckRun(std::string_view bytes);

// The run written to a target of the kind the first line names, in a private folder: "file", "missing", "fifo",
// "socket", "folder" or "loop", then after a blank a chain of symbolic links that leads there, one letter per link:
// "r" relative, "a" absolute, upper case when the next node lies in a subfolder ("file rA": a relative link to an
// absolute link to a file; "loop": the last link leads back to the first). The rest is the exchange file, run with
// the dialog's first-start values. Only a regular file is replaced, the links staying as they were and the file
// holding the result; anything else (a pipe, a socket, a folder, a dangling link, a loop) is refused with the reason
// the writer gives, and a run that writes nothing leaves the folder as it was: the same kinds, link texts and file
// contents, and no temporary file.
std::string CheckTarget(std::string_view bytes);

// The settings file reader and the comma text on raw bytes: a settings file read, saved and read again gives the
// same values, and every comma text read, written and read again gives the same items.
std::string CheckSettings(std::string_view bytes);

// The command line parser on an argument vector, one argument per line: an answer is either options with list
// indexes inside the dialog's lists or a message.
std::string CheckOptions(std::string_view bytes);

// The pattern file reader on the raw bytes of a file: every pattern has a name in valid UTF-8 and 1 ... 64
// families of finite numbers, at most 32 dashes and not only dots, with lines across 0 apart; patterns and problems
// lie on lines of the file, in order; the same bytes give the same content; and the patterns written back as a
// pattern file read back as themselves. A library of them lists no name twice and finds each pattern by its name.
std::string CheckPattern(std::string_view bytes);

// What is wrong with content, the reader's answer for bytes (the properties of CheckPattern that one answer has).
std::string PatternContentFault(const app::PatternFileContent& content, std::string_view bytes);

// What the written-back part of a result lost, kind by kind: JG is the drawing as read, back the result's lines
// before the hatch lines, read back with the reader. Every selected entity of a kind that the run writes back must
// come back as one of its kind, unless its geometry has no record (a line of no length, a text without characters,
// ...); every curve must come back whole and in order; entities of the hatched kinds must not come back, and must be
// exactly the solids that the hatch converts.
std::string WriteBackFault(const jww::TJGdata& JG, const jww::TJGdata& back);

// The reader's own consistency over a read drawing: counts equal list sizes, the selection order lists every
// entity exactly once in the order of its list, and every text is valid UTF-8.
std::string DrawingFault(const jww::TJGdata& JG);

inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace hatsol::fuzz
