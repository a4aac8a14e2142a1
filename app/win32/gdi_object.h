#pragma once

// Owning handles for the GDI objects a window creates (fonts, brushes, pens, bitmaps): deleted when the owner goes
// away, which the window objects arrange to happen after their controls are destroyed.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace hatsol::win32 {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using PenHandle = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiObjectDeleter>;
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

}  // namespace hatsol::win32
