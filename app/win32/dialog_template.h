#pragma once

// An in-memory dialog template without controls, for the windows whose controls are created in pixels once the window
// exists (from the layout table, which a template in dialog units could not express exactly). The size is set then
// too.

#include <windows.h>

#include <array>

namespace hatsol::win32 {

struct alignas(4) DialogTemplate {
    std::array<WORD, 12> words{};
};

inline DialogTemplate MakeTemplate(DWORD style, DWORD exStyle) {
    DialogTemplate t;
    t.words[0] = LOWORD(style);
    t.words[1] = HIWORD(style);
    t.words[2] = LOWORD(exStyle);
    t.words[3] = HIWORD(exStyle);
    // Item count, x, y, cx, cy, then empty menu, class and title: all zero.
    return t;
}

}  // namespace hatsol::win32
