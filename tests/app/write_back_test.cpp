#include "app/run/write_back.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/jww/sent_lines.h"
#include "tests/jww/stored_entities.h"

namespace hatsol::app {
namespace {

using jww::AddCircle;
using jww::AddLine;
using jww::Attr;
using Lines = std::vector<std::string>;

// The lines of a curve are written after everything else, one "pl" ... "#" block per curve by ascending curve number
// and in selection order within it; whatever else stays keeps its selection order, and hatched solids and block
// references are not written.
TEST(WriteBackSelection, CurvesComeLastOneBlockEach) {
    struct Case {
        const char* name;
        std::function<void(jww::TJGdata&)> select;
        Lines expected;
    };
    const jww::TJwwEntAttr pen1 = Attr(0, 0, 1);
    const Case cases[] = {
        {"interleaved with other entities",
         [&](jww::TJGdata& jg) {
             AddLine(jg, pen1, 1, 0, 0, 1, 0);
             AddCircle(jg, Attr(0, 0, 2), 5);
             jww::Add(jg, jg.EntSld3, jg.EntSld3N, jww::kKindSld3, jww::TJwwEntSld3{pen1, 0, 0, 0, 9, 0, 0, 9});
             AddLine(jg, pen1, 1, 1, 0, 1, 1);
             jww::Add(jg, jg.EntBlk, jg.EntBlkN, jww::kKindBlock, jww::TJwwEntBlk{pen1, 0, 0, "door"});
             AddLine(jg, pen1, 0, 9, 9, 8, 8);
         },
         {"lg0", "ly0", "lc2", "lt1", "ci 0 0 5", "lc1", "9 9 8 8", "pl", "0 0 1 0", "1 0 1 1", "#"}},
        {"two curves selected out of order",
         [&](jww::TJGdata& jg) {
             AddLine(jg, pen1, 2, 0, 0, 1, 0);
             AddLine(jg, pen1, 1, 5, 5, 6, 5);
             AddLine(jg, pen1, 2, 1, 0, 1, 1);
         },
         {"lg0", "ly0", "lc1", "lt1", "pl", "5 5 6 5", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
        {"a curve of a single line",
         [&](jww::TJGdata& jg) {
             AddCircle(jg, pen1, 1);
             AddLine(jg, Attr(0, 3, 1, 2), 4, 3, 3, 4, 4);
             AddCircle(jg, pen1, 2);
         },
         {"lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "ci 0 0 2", "ly3", "lt2", "pl", "3 3 4 4", "#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jww::TJGdata JG;
        JG.S_Init();
        c.select(JG);
        WriteBackSelection(JG);
        EXPECT_EQ(jww::SentLines(JG), c.expected);
    }
}

}  // namespace
}  // namespace hatsol::app
