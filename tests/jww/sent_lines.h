// The command buffer as a list of texts, so that a test compares the whole buffer with the lines it expects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jww/jgdata.h"

namespace hatsol::jww {

inline std::vector<std::string> SentLines(const TJGdata& jg) {
    const std::vector<std::string_view> lines = jg.MemLines();
    return {lines.begin(), lines.end()};
}

}  // namespace hatsol::jww
