/*
 * Formats each piece as up to three result command lines, appended to lines_ in call order.
 */
#include "tests/reference_engine/command_text_writer.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "util/text_number.h"

namespace reference_engine {

void CommandTextWriter::WritePiece(int32_t colour, double x1, double y1, double x2, double y2) {
    // An empty optional compares unequal to any colour, so the first piece always writes its
    // colour.
    if (colour_ != colour) {
        lines_.push_back("lc" + hatsol::util::IntToText(colour));
        colour_ = colour;
    }
    lines_.emplace_back("z1");
    if (std::fabs(x1 - x2) < kPointLineLimit && std::fabs(y1 - y2) < kPointLineLimit) return;
    std::string record = hatsol::util::RealToText(x1);
    for (const double v : {y1, x2, y2}) {
        record += ' ';
        record += hatsol::util::RealToText(v);
    }
    lines_.push_back(std::move(record));
}

}  // namespace reference_engine
